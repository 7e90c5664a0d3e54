#pragma once
// The entries of a note window's language list: the note's languages and, last, the entry that
// leads to the language page. Registered at the first get and found again afterwards.

#include <plugin_note/domain/entities/lang_entity.h>

#include <QList>
#include <QObject>

#include <memory>

namespace iw::plugin_note {

class SelectLangState : public QObject {
    Q_OBJECT
public:
    static std::shared_ptr<SelectLangState> get();

    QList<note::LangEntity> langList;
};

}  // namespace iw::plugin_note
