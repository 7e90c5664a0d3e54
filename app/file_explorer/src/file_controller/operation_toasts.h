#pragma once
// The toasts of the file operations: "<operation> succeeded" and "<operation> failed" with the
// failure's detail (toMessage of a file failure, nothing for others).

#include <QString>

#include <exception>

namespace iw::file_explorer {

void showOperationSucceeded(const QString& operationKey);
void showOperationFailed(const QString& operationKey, const std::exception_ptr& error);

}  // namespace iw::file_explorer
