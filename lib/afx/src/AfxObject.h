#ifndef AFX_OBJECT_H
#define AFX_OBJECT_H

// Run-time classes: every framework object can tell its class, test whether
// it derives from another, and classes declared creatable can be made from
// their record or from their name (views in splitter panes, frames of a
// document template, objects named in a settings file).
#include <windows.h>

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* (*m_pfnGetBaseClass)();

    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // Finds a class declared creatable by its name; null when there is none.
    static const CRuntimeClass* FromName(LPCSTR className);
    static CObject* CreateObject(LPCSTR className);
};

// Enters a creatable class in the by-name registry at static initialisation.
struct AfxClassRegistration {
    explicit AfxClassRegistration(const CRuntimeClass* cls);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
    CObject() = default;

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(cls) (cls::GetThisClass())

#define DECLARE_DYNAMIC(cls)                                     \
public:                                                          \
    static const CRuntimeClass class##cls;                       \
    static const CRuntimeClass* GetThisClass() { return &class##cls; } \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(cls) \
    DECLARE_DYNAMIC(cls)       \
    static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(cls, base, creator)                              \
    const CRuntimeClass cls::class##cls = {#cls, (int)sizeof(cls), creator,         \
                                           &base::GetThisClass};                    \
    const CRuntimeClass* cls::GetRuntimeClass() const { return &cls::class##cls; }

#define IMPLEMENT_DYNAMIC(cls, base) AFX_IMPLEMENT_RUNTIMECLASS(cls, base, nullptr)

#define IMPLEMENT_DYNCREATE(cls, base)                                    \
    CObject* cls::CreateObject() { return new cls; }                      \
    AFX_IMPLEMENT_RUNTIMECLASS(cls, base, &cls::CreateObject)             \
    static const AfxClassRegistration afxRegister##cls(&cls::class##cls);

// Checked downcast: null when the object is not of that class.
template <class T>
T* AfxDynamicDownCast(CObject* object) {
    return object && object->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<T*>(object) : nullptr;
}
#define DYNAMIC_DOWNCAST(cls, object) AfxDynamicDownCast<cls>(object)
#define STATIC_DOWNCAST(cls, object) static_cast<cls*>(object)

#endif
