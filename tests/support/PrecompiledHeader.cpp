// The one source of a target that only precompiles a header for the test
// programs (see tests/CMakeLists.txt).
