// The program's own scene list, compiled into the test support library so that scenario tests
// run through exactly the scenes the program registers (the program links app/, tests do not).
#include "app/SceneListSetup.cpp"
