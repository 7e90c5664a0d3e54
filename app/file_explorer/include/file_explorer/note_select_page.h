#pragma once
// The note-select page ("/noteSelectPage"): a file view of its own over the whole sync folder,
// drawn as list rows. A tap on a folder opens it; a tap on a file replaces this page by the
// second note view of it. Back goes up a folder, and closes the page at the sync folder.

#include "file_explorer/file_container_controller.h"

#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QWidget>

#include <memory>

class QToolButton;

namespace iw::file_explorer {

class ControlBackButton;
class FileContainer;

class NoteSelectLogic final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    NoteSelectLogic();
    FileContainerController& controller() { return *controller_; }
    // The sync folder becomes the root.
    void onReady() override;
    void onClose() override;

private:
    std::unique_ptr<FileContainerController> controller_;
};

class NoteSelectPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowGap = 2;

    explicit NoteSelectPage(QWidget* parent = nullptr);

    NoteSelectLogic& logic() const { return *logic_; }
    FileContainer* container() const { return container_; }
    ControlBackButton* backHandler() const { return back_; }
    QToolButton* backButton() const { return backButton_; }
    // What a tap on the entry does.
    void tap(const FileEntity& entity);

private:
    std::shared_ptr<NoteSelectLogic> logic_;
    FileContainer* container_;
    ControlBackButton* back_;
    QToolButton* backButton_;
};

}  // namespace iw::file_explorer
