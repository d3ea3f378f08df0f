// A stored parameter's default as the value its parameter object takes.
#pragma once

#include "StoredParameters.h"
#include "Variant.h"

#include <string>

namespace host::params {

// `levelDifference` stands for the default that is worked out from the picked points.
inline Variant DefaultValue(const StoredParameter& p, bool metric, double levelDifference = 0) {
    const Default& d = DefaultFor(p, metric);
    switch (d.kind) {
    case Default::Kind::Number: return Variant(d.number);
    case Default::Kind::Text: return Variant(std::string(d.text));
    case Default::Kind::LevelDifference: return Variant(levelDifference);
    }
    return {};
}

} // namespace host::params
