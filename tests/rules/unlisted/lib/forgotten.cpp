// Named nowhere: it would never be built.
