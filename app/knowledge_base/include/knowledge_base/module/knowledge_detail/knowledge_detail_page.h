#pragma once
// KnowledgeDetailPage: one entry shown and edited, as a full page (the route
// "/knowledge_base/knowledge_detail", its own title and back button) or inside the side panel
// "/detailDialog" (the source line as its title). Where it came from, its base, its author, its
// last change, its content (read only for entries taken from documents and notes, folded past
// ten lines) and its comment (text, or the handwriting picture); a menu exports, copies or
// deletes it. It makes its controller under its own tag and removes it when it goes. Leaving
// saves first; a refused save asks whether to leave anyway. UI thread only.

#include "lib_base/routing/pop_guard.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;
class QTextEdit;
class QToolButton;
class QVBoxLayout;

namespace iw::knowledge_base {

class KnowledgeDetailLogic;

class KnowledgeDetailPage final : public QWidget, public routing::PopGuard {
    Q_OBJECT
public:
    KnowledgeDetailPage(bool isFullPage, std::optional<std::int64_t> initId, std::optional<QString> uniqueId, QWidget* parent = nullptr);
    ~KnowledgeDetailPage() override;

    const std::shared_ptr<KnowledgeDetailLogic>& logic() const { return logic_; }
    const QString& tag() const { return tag_; }
    // The back rule: true when the page may close (after a save, or the user's leave anyway).
    QCoro::Task<bool> handleBack();
    // Refuses the navigator's pop, then closes the page itself once the back rule allows it.
    bool allowPop() override;

    QTextEdit* contentField() const { return contentField_; }
    QTextEdit* commentField() const { return commentField_; }
    QWidget* expandControl() const { return expand_; }
    QWidget* collapseControl() const { return collapse_; }
    QWidget* contentCard() const { return contentCard_; }
    QLabel* sourceLine() const { return sourceLine_; }
    QToolButton* moreButton() const { return more_; }
    QLabel* authorText() const { return authorText_; }
    QLabel* baseText() const { return baseText_; }
    QLabel* bodyMessage() const { return message_; }
    QWidget* handwritingView() const { return handwriting_; }
    // Opens the export page, copies, deletes (the menu's three items).
    void exportEntry();
    void copyContent();
    QCoro::Task<> confirmAndDelete();
    QCoro::Task<> editAuthor();
    QCoro::Task<> chooseBase();
    // The source line's tap: opens the source when it can be opened.
    void tapSource();
    // A tap on the handwriting picture: the picture full screen.
    void openHandwriting();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* buildAppBar();
    QWidget* buildContentCard();
    QWidget* buildCommentSection();
    void showBody();
    void showSource();
    void showContentState();
    void showAuthor();
    void showBase();
    void showComment();
    QCoro::Task<> showHandwriting();
    void leave();
    bool canOpenSource() const;
    void limitField(QTextEdit* field, int maxUnits);

    bool isFullPage_;
    QString tag_;
    std::shared_ptr<KnowledgeDetailLogic> logic_;
    QLabel* sourceLine_ = nullptr;
    QLabel* message_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QToolButton* more_ = nullptr;
    QLabel* baseText_ = nullptr;
    QLabel* authorText_ = nullptr;
    QLabel* lastUpdate_ = nullptr;
    QWidget* contentCard_ = nullptr;
    QTextEdit* contentField_ = nullptr;
    QWidget* expand_ = nullptr;
    QWidget* collapse_ = nullptr;
    QWidget* textTab_ = nullptr;
    QWidget* handwritingTab_ = nullptr;
    QStackedWidget* commentViews_ = nullptr;
    QTextEdit* commentField_ = nullptr;
    QWidget* handwriting_ = nullptr;
    QLabel* handwritingPicture_ = nullptr;
    QString handwritingPng_;
    bool leaving_ = false;
};

}  // namespace iw::knowledge_base
