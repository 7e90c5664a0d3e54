#pragma once
// The frame of every note-viewer operation: a use case has one asynchronous `call` taking one
// parameter record. Its result type says how it fails: a Result<T> for a failure or a value,
// or a plain value where failure folds into a special one.

#include <plugin_note/domain/repositories.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>

namespace iw::note {

template <class R, class P>
class UseCase {
public:
    virtual ~UseCase() = default;
    virtual QCoro::Task<R> call(P params) = 0;
};

// Base of the use cases over note files; the caller hands in the repository it took from the
// data layer's registry.
template <class R, class P>
class NoteBaseUseCase : public UseCase<R, P> {
public:
    explicit NoteBaseUseCase(std::shared_ptr<NoteRepository> repository) : repository_(std::move(repository)) {}

protected:
    NoteRepository& repository() const { return *repository_; }
    const std::shared_ptr<NoteRepository>& sharedRepository() const { return repository_; }

private:
    std::shared_ptr<NoteRepository> repository_;
};

}  // namespace iw::note
