#pragma once
// Base of the use cases that build a PDF document from note pages: the note repository of
// NoteBaseUseCase and the window's PDF repository.

#include <plugin_note/domain/pdf_repository.h>
#include <plugin_note/domain/usecases/base/usecase.h>

#include <memory>

namespace iw::note {

template <class R, class P>
class PDFBaseUseCase : public NoteBaseUseCase<R, P> {
public:
    PDFBaseUseCase(std::shared_ptr<PdfRepository> pdf, std::shared_ptr<NoteRepository> notes)
        : NoteBaseUseCase<R, P>(std::move(notes)), pdf_(std::move(pdf)) {}

protected:
    const std::shared_ptr<PdfRepository>& sharedPdfRepository() const { return pdf_; }

private:
    std::shared_ptr<PdfRepository> pdf_;
};

}  // namespace iw::note
