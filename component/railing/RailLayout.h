// Pure rules of the railing layout: which steps carry a post, and sums over the rail-distance list.
#pragma once

#include <cstdint>
#include <vector>

namespace helko::railing {

// Entry i is true when step i carries a post; steps 0 to n - 2 (the last step never does).
std::vector<bool> PostFlags(int n, int first, int every, bool last);

// Step indices of the flagged entries, in post order.
std::vector<int> PostSteps(const std::vector<bool>& flags);

// d(0) + ... + d(p); p = -1 means the whole list; indices beyond the list add nothing.
double SumFromTop(const std::vector<double>& d, int p);
// d(p) + ... + d(m); p = -1 means from the first; 0 when p lies beyond the list.
double SumFromBottom(const std::vector<double>& d, int p);

// Index of the last middle rail for a list with last index m: the levels strictly between the lowest
// level and the handrail, so never one at the handrail's top. -1 when there is none.
int LastMiddleRail(bool middleOn, int m);

// Whole steps between the last post's step and the last step (n - 1).
int StepsAfterLastPost(int n, int lastPostStep);

} // namespace helko::railing
