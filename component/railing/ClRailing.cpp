// Placeholder railing until the railing lands: generates nothing.
#include "component/railing/ClRailing.h"

namespace helko {

struct ClRailing::Impl {};

ClRailing::ClRailing() : d(std::make_unique<Impl>()) {}
ClRailing::~ClRailing() = default;
void ClRailing::Generate() {}
void ClRailing::IniVect(host::Variant& v) { v = host::Variant(std::vector<host::Variant>{0.0, 0.0, 0.0}); }
std::int32_t ClRailing::GetIdRail(std::int16_t, std::int16_t) { return 0; }
std::int32_t ClRailing::GetIdPost(std::int16_t) { return 0; }
std::int16_t ClRailing::GetNumOfPosts() { return -1; }
host::OptPoint ClRailing::GetInsPost(std::int16_t) { return std::nullopt; }
host::OptPoint ClRailing::GetVecPost(std::int16_t) { return std::nullopt; }

} // namespace helko
