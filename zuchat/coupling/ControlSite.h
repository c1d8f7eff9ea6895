#ifndef ZUCHAT_CONTROL_SITE_H
#define ZUCHAT_CONTROL_SITE_H

// A small OLE control container for one control in one window: the
// client and in-place sites the control asks for, and the sink of its
// DWebBrowserEvents2 events, which are handed on by dispatch id. Methods
// and properties of the control are called through its dispatch interface.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <string>

// What a text the control gives is: an address the program screens, or a
// text it only shows (a title, a status line).
enum class CControlText { Address, Shown };

class CControlEvents {
public:
    virtual ~CControlEvents() {}
    virtual void OnControlEvent(DISPID id, DISPPARAMS* params) = 0;
    // The object tells that its view of the aspect changed.
    virtual void OnViewChanged(DWORD aspect) {}
};

class CControlSite : public IOleClientSite,
                     public IOleInPlaceSite,
                     public IOleInPlaceFrame,
                     public IDispatch,
                     public IAdviseSink {
public:
    static CControlSite* Create(CControlEvents* events);

    // Makes the control of clsid inside parent at rect with the given
    // window id, connected to the event interface; false when it cannot be
    // made or activated. A document object without a dispatch interface
    // is taken when dispatchNeeded is false.
    bool Open(const CLSID& clsid, const IID& events, HWND parent, const RECT& rect, int id,
              DWORD contexts = CLSCTX_INPROC_SERVER, bool dispatchNeeded = true);
    // Disconnects, closes and lets go of the control; the events go nowhere
    // from now on.
    void Close();
    HWND GetControlWindow() const { return m_control; }
    void Move(const RECT& rect);

    // Dispatch calls; false when the control refuses them.
    bool Invoke(DISPID id, WORD flags, VARIANT* args, UINT count, VARIANT* result);
    bool GetStringProperty(DISPID id, CControlText kind, std::string* value);
    // The object is the control itself, not another object of its (a
    // frame's browser that an event names).
    bool IsControl(IDispatch* object) const;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override;
    STDMETHODIMP GetContainer(IOleContainer** out) override;
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleWindow (for both the in-place site and the frame)
    STDMETHODIMP GetWindow(HWND* wnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO info) override;
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }
    // IOleInPlaceUIWindow / IOleInPlaceFrame
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }
    // IDispatch: the event sink
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override;
    // IAdviseSink: only view changes are handed on
    STDMETHODIMP_(void) OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    STDMETHODIMP_(void) OnViewChange(DWORD aspect, LONG) override;
    STDMETHODIMP_(void) OnRename(IMoniker*) override {}
    STDMETHODIMP_(void) OnSave() override {}
    STDMETHODIMP_(void) OnClose() override {}

private:
    explicit CControlSite(CControlEvents* events) : m_events(events) {}
    virtual ~CControlSite() = default;

    LONG m_refs = 1;
    CControlEvents* m_events;
    HWND m_parent = nullptr;
    HWND m_control = nullptr;
    RECT m_rect = {0, 0, 0, 0};
    IOleObject* m_object = nullptr;
    IDispatch* m_dispatch = nullptr;
    IConnectionPoint* m_point = nullptr;
    DWORD m_cookie = 0;
    IViewObject* m_viewObject = nullptr;
    IID m_eventsIid = IID_NULL;
};

// A VARIANT argument as text (by value or by reference), in the ANSI code
// page; empty when it is no string. A character the code page lacks never
// becomes another one (no best fit: a division slash is no '/', a
// full-width '@' no '@'), or the program would read a host or path the
// control does not use: in an address every character but ASCII then
// stands as its UTF-8 bytes escaped (%XX), as a browser sends it; in text
// that is only shown it is a '?'.
std::string VariantText(const VARIANT& value, CControlText kind);
// The dispatch interface a VARIANT argument holds (by value or by
// reference), still owned by the caller; null when it holds none.
IDispatch* VariantDispatch(const VARIANT& value);
// A string property of another object than the control (a frame's
// browser an event names); false when it refuses.
bool GetStringPropertyOf(IDispatch* object, DISPID id, CControlText kind, std::string* value);
// A VARIANT argument as a 32-bit number (by value or by reference).
long VariantLong(const VARIANT& value);

#endif
