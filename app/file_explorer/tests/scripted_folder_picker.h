#pragma once
// The export's folder picker in tests: answers `answer` and counts the times it was asked.

#include "plugin_note/activity/export/file_dialogs.h"

#include <QString>

#include <optional>

namespace iw::file_explorer::test {

// The folder picker's answers, with the number of times it was asked.
class ScriptedFolderPicker : public plugin_note::FileDialogs {
public:
    QCoro::Task<std::optional<QString>> saveFile(QWidget*, QString, QString, QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> folder(QWidget*, QString title) override {
        ++asked;
        lastTitle = title;
        // A copy: QCoro moves the returned value out.
        std::optional<QString> chosen = answer;
        co_return chosen;
    }
    std::optional<QString> answer;
    int asked = 0;
    QString lastTitle;
};

}  // namespace iw::file_explorer::test
