# Named by its CMakeLists.txt.
