// A resource library of another version: it refuses the version the chat
// client asks for.
extern "C" __declspec(dllexport) int __cdecl CheckVersion(int flag, int major, int minor) { return 0; }
