#pragma once
// An entry of a file view with its selected flag, as the view hands its items to the controller.

#include "file_explorer/file_entity.h"

namespace iw::file_explorer {

struct SelectAble {
    FileEntity entity;
    bool selected = false;
};

}  // namespace iw::file_explorer
