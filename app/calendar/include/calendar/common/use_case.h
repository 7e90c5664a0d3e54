#pragma once
// The shape of every to-do use case: one asynchronous call that answers either a Failure (a
// message the use case built) or its result. Sync use cases answer nothing and report through a
// callback of their parameter record.

#include "lib_base/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>

namespace iw::calendar {

struct Failure {
    QString message;
    bool operator==(const Failure&) const = default;
};

// The prefix followed directly by the error's text.
Failure failureOf(const QString& prefix, std::exception_ptr error);

template <class T>
using Either = iw::Result<T, Failure>;

class AbstractUseCase {
public:
    virtual ~AbstractUseCase() = default;
};

class BaseUseCase : public AbstractUseCase {};

template <class Type, class Params>
class UseCase : public BaseUseCase {
public:
    virtual QCoro::Task<Either<Type>> call(Params params) = 0;
};

template <class Type>
class NoParamsUseCase : public BaseUseCase {
public:
    virtual QCoro::Task<Either<Type>> call() = 0;
};

template <class Params>
class NoResponseUseCase : public AbstractUseCase {
public:
    virtual QCoro::Task<> call(Params params) = 0;
};

}  // namespace iw::calendar
