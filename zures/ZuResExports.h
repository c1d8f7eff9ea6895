// The functions the resource library exports to the chat client: a version
// check, built-in default texts, colours, tool bar layouts and the switches
// that make one edition of the client differ from another. All are plain C
// functions with the caller cleaning the stack, exported by name.
#ifndef ZURES_ZURESEXPORTS_H
#define ZURES_ZURESEXPORTS_H

#ifdef __cplusplus
extern "C" {
#endif

// Version the library offers; the client asks CheckVersion(0, 2, 1).
enum { ZuResMajorVersion = 2, ZuResMinorVersion = 1 };
// Built-in texts 0..16, colours 0..19; GetString callers pass 80 bytes.
enum { ZuResStringCount = 17, ZuResColorCount = 20, ZuResStringBufferSize = 80 };

int __cdecl CheckVersion(int flag, int major, int minor);
char* __cdecl GetDllVersion(char* buffer, int* major, int* minor);
unsigned long __cdecl GetColor(unsigned index);
void __cdecl GetString(unsigned index, char* buffer);
int __cdecl GetToolBar(unsigned toolBar, unsigned button, int* picture1, int* picture2,
                       int* picture3, int* picture4, int* twoStatePicture1,
                       int* twoStatePicture2, int* twoStatePicture3, int* twoStatePicture4);
int __cdecl GetAnimationRightSpace(void);
int __cdecl GetUseOldPTG(int* out);
// Shared bodies of the switches that answer a constant.
int __cdecl ZuResReturnZero(void);
int __cdecl ZuResReturnOne(void);

#ifdef __cplusplus
}
#endif

#endif
