// Lengths, areas and masses of elements from their records and the catalogues (no solids needed).
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/records/ModelRecords.h"

#include <optional>

namespace wb::geometry {

struct Quantities {
    std::optional<double> length;  // members, welds: document units
    std::optional<double> area;    // plates, steps: document units squared
    double volume = 0;             // document units cubed
    double mass = 0;               // kg
};

double HelixLength(const HelixRecord& r);
// Throws RecordError when the record's profile or step is not in the catalogues.
Quantities QuantitiesOf(const ElementRecord& e, const ModelRecords& records, const Catalogs& catalogs);

} // namespace wb::geometry
