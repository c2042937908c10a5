// Stands in for an aspell-15.dll of another make: it has Aspell's name and one of its
// functions, but not the others the full edition needs.
struct AspellConfig;

extern "C" __declspec(dllexport) AspellConfig* new_aspell_config() {
    return nullptr;
}
