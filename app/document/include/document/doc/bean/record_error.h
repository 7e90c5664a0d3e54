#pragma once
// A JSON record of the document package that does not have the form its reader needs.

#include "core/iw_error.h"

namespace iw::document {

class RecordError : public IwError {
public:
    using IwError::IwError;
};

}  // namespace iw::document
