#pragma once
// What the catalog's three tabs show: each tab's list and whether it is loading. The keyword
// groups keep their keys in insertion order (pages ascending, texts in keyword order).

#include <plugin_note/domain/entities/catalog_entities.h>

#include <QList>
#include <QString>

#include <utility>

namespace iw::plugin_note {

struct TitleState {
    QList<note::TitleEntity> titleList;
    bool isLoading = false;
};

struct KeywordState {
    QList<note::KeyWordEntity> keywordList;  // in the library's order
    QList<std::pair<int, QList<note::KeyWordEntity>>> keywordByPage;
    QList<std::pair<QString, QList<note::KeyWordEntity>>> keywordByText;
    bool isLoading = false;
};

struct FiveStarState {
    QList<note::FiveStarEntity> fiveStarList;
    bool isLoading = false;
};

}  // namespace iw::plugin_note
