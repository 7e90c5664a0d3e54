#pragma once
// An item with the check mark of a list in edit mode; unticked when made.

namespace iw::assistant {

template <class T>
struct SelectBean {
    bool selected = false;
    T data;
};

}  // namespace iw::assistant
