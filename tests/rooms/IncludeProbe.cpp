// Compiled by the room tests against one room's include folder: the header
// named by CNF_PROBE compiles only when that room may know the header's room.
#include CNF_PROBE

int main() { return 0; }
