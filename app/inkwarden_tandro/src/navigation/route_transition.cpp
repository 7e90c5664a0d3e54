/*
 * Builds the animations that bring a pushed page in and runs them as one parallel group parented
 * to the page. Each helper puts the page into its start state at once, before the group starts,
 * and the handler at the end puts it into its resting state.
 */
#include "navigation/route_transition.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace iw::shell {
namespace {

// The rise of a standard route: a twentieth of the page's height, as far as a finger flick.
constexpr int riseDivisor = 20;

// The page owns the effect and the given parent owns the animation, so neither needs deleting by
// the caller.
QPropertyAnimation* fadeIn(QWidget* page, QObject* parent) {
    auto* effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0.0);
    page->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", parent);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(static_cast<int>(routeTransitionDuration.count()));
    fade->setEasingCurve(QEasingCurve::OutCubic);
    return fade;
}

// The page moves to its start point here already, so it is not first drawn at (0, 0) and then seen
// to jump.
QPropertyAnimation* moveIn(QWidget* page, QPoint from, QEasingCurve curve, QObject* parent) {
    auto* move = new QPropertyAnimation(page, "pos", parent);
    move->setStartValue(from);
    move->setEndValue(QPoint(0, 0));
    move->setDuration(static_cast<int>(routeTransitionDuration.count()));
    move->setEasingCurve(curve);
    page->move(from);
    return move;
}

}  // namespace

void playRouteTransition(QWidget* page, routing::RouteTransition transition) {
    if (!page || !QApplication::isEffectEnabled(Qt::UI_General)) return;
    auto* group = new QParallelAnimationGroup(page);
    switch (transition) {
    case routing::RouteTransition::dialog:
        group->addAnimation(fadeIn(page, group));
        break;
    case routing::RouteTransition::horizontalSlide:
        group->addAnimation(moveIn(page, QPoint(page->width(), 0), QEasingCurve::Linear, group));
        break;
    case routing::RouteTransition::standard:
        group->addAnimation(fadeIn(page, group));
        // A page 800 pixels high starts 800 / 20 = 40 pixels low and rises to 0 while it fades in.
        group->addAnimation(moveIn(page, QPoint(0, page->height() / riseDivisor), QEasingCurve::OutCubic, group));
        break;
    }
    // The effect goes at the end: an opacity effect draws the page through an off-screen copy.
    QObject::connect(group, &QAbstractAnimation::finished, page, [page] {
        // Setting a null effect also deletes the old one.
        page->setGraphicsEffect(nullptr);
        page->move(0, 0);
    });
    // The group deletes itself when it stops and takes its child animations with it.
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace iw::shell
