#pragma once
// The export flows' outside seams for the tests: save and folder dialogs answered from a script,
// and a file manager that records what it was asked to show.

#include <plugin_note/activity/export/file_dialogs.h>

#include <file_opener/file_manager_reveal.h>

#include <QStringList>

#include <deque>
#include <optional>

namespace iw::plugin_note::test_export {

// Answers the save and folder dialogs from a script (none: cancelled) and records the asks.
class ScriptedFileDialogs : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> saveFile(QWidget*, QString title, QString extension, QString suggestedName) override {
        saves.append(QStringList{title, extension, suggestedName});
        co_return next();
    }
    QCoro::Task<std::optional<QString>> folder(QWidget*, QString title) override {
        folders.append(title);
        co_return next();
    }
    std::optional<QString> next() {
        if (answers.empty()) return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<QString>> answers;
    QList<QStringList> saves;
    QStringList folders;
};

class RecordingReveal : public file_opener::FileManagerReveal {
public:
    QCoro::Task<bool> showItem(QString path) override {
        items << path;
        co_return true;
    }
    QCoro::Task<bool> showFolder(QString folder) override {
        folders << folder;
        co_return true;
    }
    QStringList items;
    QStringList folders;
};

}  // namespace iw::plugin_note::test_export
