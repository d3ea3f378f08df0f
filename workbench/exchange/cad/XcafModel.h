// An XCAF document of the solids: one named, coloured free shape per element (for glTF).
#pragma once

#include "workbench/solids/ModelSolids.h"

#include <TDocStd_Document.hxx>

namespace wb::geometry {

// The application keeps every document it made until it is closed; the holder closes it.
class XcafDocument {
public:
    explicit XcafDocument(const ModelSolids& model);
    ~XcafDocument();
    XcafDocument(const XcafDocument&) = delete;
    XcafDocument& operator=(const XcafDocument&) = delete;
    const Handle(TDocStd_Document)& Get() const { return doc_; }

private:
    Handle(TDocStd_Document) doc_;
};

} // namespace wb::geometry
