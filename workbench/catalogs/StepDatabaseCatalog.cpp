// Reader of one step database: its file and database names, category, description and step objects.
#include "workbench/catalogs/CatalogFile.h"
#include "workbench/catalogs/CatalogReaders.h"

namespace wb::catalog {

namespace {

std::string NonEmptyText(const Entry& e, const char* key) {
    std::string t = e.Text(key);
    if (t.empty()) e.Fail(std::string("empty '") + key + "'");
    return t;
}

StepShape ReadShape(const CatalogFile& file, const Entry& object) {
    const Entry e(file, object.Object("shape"), object.Label() + ": shape");
    StepShape s;
    s.plateThickness = e.Positive("plateThickness");
    s.sleeveRadius = e.Positive("sleeveRadius");
    s.sleeveLength = e.Positive("sleeveLength");
    s.nosing = e.Number("nosing");
    if (s.nosing < 0) e.Fail("'nosing' must not be negative");
    // The tread edge the railing plates are bolted to; older databases have none.
    if (e.Has("edgeDepth")) s.edgeDepth = e.Positive("edgeDepth");
    if (e.Has("edgeLength")) s.edgeLength = e.Positive("edgeLength");
    return s;
}

} // namespace

StepDatabase ReadStepDatabase(const std::filesystem::path& path) {
    const CatalogFile file(path);
    const Entry top(file, file.Root(), "");
    StepDatabase db;
    db.file = NonEmptyText(top, "file");
    db.name = NonEmptyText(top, "name");
    db.category = NonEmptyText(top, "category");
    db.description = NonEmptyText(top, "description");
    UniqueNames names;
    std::size_t i = 0;
    for (const auto& item : top.Array("objects")) {
        const Entry e(file, item, "object " + std::to_string(++i));
        StepObject o;
        o.name = e.Text("name");
        names.Add(e, o.name);
        o.radius = e.Positive("radius");
        o.units = e.Whole("units");
        if (o.units != 0 && o.units != 1) e.Fail("'units' must be 1 (millimetres) or 0 (inches)");
        std::size_t k = 0;
        for (const auto& param : e.Array("params")) {
            // values stay texts exactly as written: the dialog does its own decimal reading
            const Entry pe(file, param, e.Label() + ": param " + std::to_string(++k));
            o.params.emplace_back(pe.Text("name"), pe.Text("value"));
        }
        o.shape = ReadShape(file, e);
        db.objects.push_back(std::move(o));
    }
    return db;
}

} // namespace wb::catalog
