#pragma once
// The recognition-language list of the note bar's menu, until the language selection is
// built: it names the note's languages (the current one marked with "•") and closes on Esc.

#include <plugin_note/domain/entities/lang_entity.h>

#include <QDialog>
#include <QList>

namespace iw::plugin_note {

class SelectLangDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectLangDialog(const QList<note::LangEntity>& languages, QWidget* parent = nullptr);
};

// Shows the list of the window's NoteState over the context, not awaited.
void showSelectLangDialog(QWidget* context);

}  // namespace iw::plugin_note
