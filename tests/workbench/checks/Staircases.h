// The staircases the checks are tried on, as helko create arguments, and what their treads are made of.
#pragma once

#include <string>
#include <vector>

namespace checks_fixture {

// helko create's defaults at 3000 mm: 15 treads "CP 800 / 22.5", 200 mm rise, 22.5° apart, no railing.
std::string DefaultStaircase();
// Railing on (posts CHS 48.3, handrail CHS 42.4, lower rail CHS 33.7, 1200 high, lower rail 200 up), with or
// without the one middle rail of the default distances "500 500".
std::string RailedStaircase(bool middleRail);
// Built to pass the IBC: 20 treads "CP 1000 / 25.7" of 150 mm, 25.7° apart, eight middle rails 130 mm apart,
// lower rail 20 mm up.
std::string IbcStaircase();
// The same with treads "GR 750 / 30", 30° apart: twelve treads a turn, too few for the headroom.
std::string IbcFewStepsPerTurn();
// Imperial, 118 in: 15 treads "CP 30in / 25.7", railing 36 in with one middle rail.
std::string ImperialStaircase();

// The deepest part of a shipped tread (its plate or its edge flange), in its own unit.
double TreadDepth(const std::string& database, const std::string& tread);

} // namespace checks_fixture
