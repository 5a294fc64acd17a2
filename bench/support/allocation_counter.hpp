#pragma once
// Counts every heap allocation of the program (the global operator new is
// replaced in allocation_counter.cpp); read it around the part measured.
namespace wh::bench {

long long allocation_count();

}  // namespace wh::bench
