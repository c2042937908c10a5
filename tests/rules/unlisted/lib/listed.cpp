// Named by lib/CMakeLists.txt.
