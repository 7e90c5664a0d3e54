/*
 * Lets the user browse folders and open a file, starting from a root path that is looked up
 * asynchronously. The page registers a fresh NoteSelectLogic, whose controller is shared by the
 * FileContainer that shows the listing and the ControlBackButton that wraps the page body. A
 * tapped row comes back to tap(), which opens a directory in that controller or hands a file to
 * openFile().
 */
#include "file_explorer/note_select_page.h"

#include "file_explorer/control_back_button.h"
#include "file_explorer/file_browser.h"
#include "file_explorer/file_container.h"
#include "file_explorer/list_file_widget.h"
#include "file_explorer/note_open_impl.h"

#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"

#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace iw::file_explorer {
namespace {

// The rows of a listing, 2 pixels apart, in a scrolling column.
QWidget* rowsOf(const std::vector<FileEntity>& files, const std::function<void(const FileEntity&)>& onTap) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(NoteSelectPage::kRowGap);
    // Each row keeps its own copy of the entity and the callback, since it outlives the listing
    // passed in.
    for (const FileEntity& file : files) layout->addWidget(new ListFileWidget(file, [onTap, file] { onTap(file); }));
    layout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("noteSelectRows"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(column);
    return scroll;
}

}  // namespace

NoteSelectLogic::NoteSelectLogic() : controller_(std::make_unique<FileContainerController>()) {}

void NoteSelectLogic::onReady() {
    // The pointer is a parameter, not a capture: the lambda object dies at the end of this
    // statement, while parameters live on in the coroutine's frame.
    startDetached([](QPointer<NoteSelectLogic> self) -> QCoro::Task<> {
        QCoro::Task<QString> rooted = getRootPath();
        const QString root = co_await std::move(rooted);
        if (self) self->controller_->changeRootDir(SDirectory::fromPath(root));
    }(this));
}

void NoteSelectLogic::onClose() { controller_->dispose(); }

NoteSelectPage::NoteSelectPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("noteSelectPage"));
    auto& registry = DependencyRegistry::instance();
    // A logic left by an earlier page is replaced, so browsing starts from a new controller.
    if (registry.isRegistered<NoteSelectLogic>()) registry.remove<NoteSelectLogic>();
    logic_ = registry.put(std::make_shared<NoteSelectLogic>());

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(body);
    bar->setFixedHeight(56);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    backButton_ = new QToolButton(bar);
    backButton_->setObjectName(QStringLiteral("noteSelectBack"));
    backButton_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    backButton_->setAutoRaise(true);
    barLayout->addWidget(backButton_);
    barLayout->addStretch(1);
    layout->addWidget(bar);

    // The callbacks below hold a guarded pointer, so a call after the page's deletion does
    // nothing.
    QPointer<NoteSelectPage> self(this);
    container_ = new FileContainer(nullptr, &logic_->controller(), [self](std::vector<FileEntity> files, QWidget*) -> QWidget* {
        return rowsOf(files, [self](const FileEntity& entity) {
            if (self) self->tap(entity);
        });
    }, body);
    layout->addWidget(container_, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    back_ = new ControlBackButton(body, &logic_->controller(), [self] {
        if (self) routing::closePage(self);
    }, this);
    outer->addWidget(back_);
    // The arrow in the bar goes through the wrapper's back(), so there is one path for going back.
    connect(backButton_, &QToolButton::clicked, back_, &ControlBackButton::back);
}

void NoteSelectPage::tap(const FileEntity& entity) {
    if (entity.isDirectory()) return logic_->controller().openDirectory(entity);
    startDetached(openFile(entity, std::nullopt, true));
}

}  // namespace iw::file_explorer
