// ClHelko: the connection record kept with the macro object - version, the two points and the weld mode.
#include "component/command/Helpers.h"
#include "component/command/OnError.h"
#include "component/command/Start.h"
#include "component/model/ClHelko.h"

using host::Use;

namespace helko {
namespace {

// The version is written as field 1 of section 101, and GetVerOfConnection reads it back from the
// same place.
constexpr std::int32_t kRecordVersion = 3;

// Keeps the object handle next to the section list and the record, so a reader can close the
// object after it has read from the record.
struct OpenRecord {
    std::shared_ptr<host::StoredObject> object;
    std::shared_ptr<host::SectionList> sections;
    std::shared_ptr<host::Record> record;
};

// Both readers ask for the parts section before section 101.
OpenRecord OpenForReading(std::int32_t id) {
    OpenRecord r;
    auto& s = State();
    Try([&] { r.object = Use(s.objObjServer).Open(5, 0); });
    Try([&] { Use(r.object).Select(id); });
    Try([&] { r.sections = Use(r.object).Sections(); });
    Try([&] { Use(r.sections).Get(host::Variant("DELM_CONNECTION_A_PARTS"), true); });
    Try([&] { r.record = Use(r.sections).Get(host::Variant(101), true); });
    return r;
}

} // namespace

// The points are stored in VCS local coordinates through copies l1 and l2, so p1 and p2 stay in
// model coordinates; GetDataFromConnection turns them back with VCS.
void ClHelko::WriteConnectionRecord() {
    auto& s = State();
    host::OptPoint l1 = p1, l2 = p2;
    if (l1) Try([&] { Use(VCS).ToLocalInPlace(*l1, false); });
    if (l2) Try([&] { Use(VCS).ToLocalInPlace(*l2, false); });

    std::shared_ptr<host::StoredObject> object;
    std::shared_ptr<host::SectionList> sections;
    std::shared_ptr<host::Record> record;
    Try([&] { object = Use(s.objObjServer).Open(5, 0); });
    Try([&] { Use(object).Select(lObjId); });
    Try([&] { sections = Use(object).Sections(); });

    Try([&] { record = Use(sections).Get(host::Variant(101), true); });
    // Section 101 layout: field 1 holds the version, fields 2 to 4 the first point's coordinates
    // and fields 5 to 7 the second's; GetDataFromConnection reads the same field numbers.
    Try([&] { Use(record).SetInt(1, kRecordVersion); });
    for (int k = 0; k < 3; ++k) {
        Try([&] { Use(record).SetReal(2 + k, UsePoint(l1)[k]); });
    }
    for (int k = 0; k < 3; ++k) {
        Try([&] { Use(record).SetReal(5 + k, UsePoint(l2)[k]); });
    }

    // Section 104 holds the weld mode in its field 1, derived from the same bWithWelds flag that
    // the generation used.
    Try([&] { record = Use(sections).Get(host::Variant(104), true); });
    Try([&] { Use(record).SetInt(1, Use(utils).WeldModeCode(s.bWithWelds)); });

    // The object is saved before it is closed, so the records written above persist.
    Try([&] { Use(object).Save(); });
    Try([&] { Use(object).Close(); });
    record.reset();
    sections.reset();
    object.reset();
}

// Returns 0 when the record or its field cannot be read, because the version starts at 0 and a
// failed Try leaves it there.
std::int32_t ClHelko::GetVerOfConnection(std::int32_t& IDConn) {
    std::int32_t version = 0;
    OpenRecord r = OpenForReading(IDConn);
    Try([&] { version = Use(r.record).GetInt(1); });
    Try([&] { Use(r.object).Close(); });
    return version;
}

// The stored points are converted with the current VCS, so they come back in model coordinates
// only if VCS matches the system used when they were written.
void ClHelko::GetDataFromConnection(std::int32_t& IDConn, host::OptPoint& point1, host::OptPoint& point2) {
    OpenRecord r = OpenForReading(IDConn);
    Try([&] {
        auto& rec = Use(r.record);
        // If the record cannot be read, point1 keeps whatever the caller passed in.
        point1 = host::Point{rec.GetReal(2), rec.GetReal(3), rec.GetReal(4)};
    });
    Try([&] {
        auto& rec = Use(r.record);
        point2 = host::Point{rec.GetReal(5), rec.GetReal(6), rec.GetReal(7)};
    });
    if (point1) Try([&] { Use(VCS).ToModelInPlace(*point1, false); });
    if (point2) Try([&] { Use(VCS).ToModelInPlace(*point2, false); });
    Try([&] { Use(r.object).Close(); });
}

} // namespace helko
