/*
 * Hosts one OLE control in a parent window. Open creates the object, gives it this site, activates
 * it in place and then hooks up the view advise and the event connection. From then on the control
 * calls back into the site's interfaces, and its events pass from the sink's Invoke to m_events
 * with their arguments untouched; VariantText, VariantDispatch and VariantLong read such
 * arguments. Control and site hold references to each other, a circle that Close breaks.
 */
#include "ControlSite.h"

#include <vector>

// The new site starts with one reference, which belongs to the caller. The events object is only
// pointed to, so it must live until Close.
CControlSite* CControlSite::Create(CControlEvents* events) { return new CControlSite(events); }

bool CControlSite::Open(const CLSID& clsid, const IID& events, HWND parent, const RECT& rect, int id, DWORD contexts,
                        bool dispatchNeeded) {
    // Stored before the activation, because GetWindow and GetWindowContext answer the control from
    // these fields while DoVerb is still running.
    m_parent = parent;
    m_rect = rect;
    // QueryInterface compares with this id when the connection point asks the sink for its event
    // interface, so it must be set before Advise.
    m_eventsIid = events;
    if (FAILED(::CoCreateInstance(clsid, nullptr, contexts, IID_IOleObject, (void**)&m_object)) ||
        !m_object)
        return false;
    // The client site comes before the verb: an object activating in place asks its site for the
    // window and the rectangle.
    m_object->SetClientSite(static_cast<IOleClientSite*>(this));
    ::OleSetContainedObject(m_object, TRUE);
    if (FAILED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, parent,
                                &rect))) {
        Close();
        return false;
    }
    IOleInPlaceObject* inPlace = nullptr;
    if (SUCCEEDED(m_object->QueryInterface(IID_IOleInPlaceObject, (void**)&inPlace)) && inPlace) {
        HWND wnd = nullptr;
        // The control's own window is known only after activation; without one there is nothing to
        // place, and Open gives up below.
        if (SUCCEEDED(inPlace->GetWindow(&wnd))) m_control = wnd;
        inPlace->SetObjectRects(&rect, &rect);
        inPlace->Release();
    }
    if (!m_control) {
        Close();
        return false;
    }
    ::SetWindowLongPtrA(m_control, GWLP_ID, id);
    // A document object says through its view when a page is complete.
    if (SUCCEEDED(m_object->QueryInterface(IID_IViewObject, (void**)&m_viewObject)) && m_viewObject &&
        FAILED(m_viewObject->SetAdvise(DVASPECT_CONTENT, 0, static_cast<IAdviseSink*>(this)))) {
        // With the advise refused the pointer is dropped, so a non-null m_viewObject means there
        // is an advise for Close to withdraw.
        m_viewObject->Release();
        m_viewObject = nullptr;
    }
    m_object->QueryInterface(IID_IDispatch, (void**)&m_dispatch);
    // A document object is done here: it gets no event connection and reports only through
    // OnViewChange, and m_dispatch may be null.
    if (!dispatchNeeded) return true;
    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(m_object->QueryInterface(IID_IConnectionPointContainer, (void**)&container)) && container) {
        // A missing or refused event connection does not fail Open, which from here depends on
        // m_dispatch alone. After a refusal m_point is null again, so Close never unadvises with a
        // cookie it was not given.
        if (SUCCEEDED(container->FindConnectionPoint(events, &m_point)) && m_point &&
            FAILED(m_point->Advise(static_cast<IDispatch*>(this), &m_cookie))) {
            m_point->Release();
            m_point = nullptr;
        }
        container->Release();
    }
    return m_dispatch != nullptr;
}

void CControlSite::Close() {
    // Cleared first, so that whatever the control reports while it is being shut down reaches
    // nobody. Only the constructor sets m_events, so a site once closed stays silent.
    m_events = nullptr;
    if (m_viewObject) {
        m_viewObject->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
        m_viewObject->Release();
        m_viewObject = nullptr;
    }
    if (m_point) {
        m_point->Unadvise(m_cookie);
        m_point->Release();
        m_point = nullptr;
    }
    if (m_dispatch) {
        m_dispatch->Release();
        m_dispatch = nullptr;
    }
    if (m_object) {
        // The member is emptied before the object is closed: a call that comes back in during the
        // shutdown, such as a second Close or a Move, then finds no object.
        IOleObject* object = m_object;
        m_object = nullptr;
        object->Close(OLECLOSE_NOSAVE);
        // Makes the object let go of its reference to this site; the creator's own reference is
        // still to be released.
        object->SetClientSite(nullptr);
        object->Release();
    }
    m_control = nullptr;
}

void CControlSite::Move(const RECT& rect) {
    m_rect = rect;
    IOleInPlaceObject* inPlace = nullptr;
    // Without an in-place object the window is moved directly, and the edges become a size: {10,
    // 20, 110, 70} gives 100 wide and 50 high.
    if (m_object && SUCCEEDED(m_object->QueryInterface(IID_IOleInPlaceObject, (void**)&inPlace)) && inPlace) {
        inPlace->SetObjectRects(&rect, &rect);
        inPlace->Release();
    } else if (m_control) {
        ::MoveWindow(m_control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    }
}

namespace {

// The arguments are in the order IDispatch expects, last parameter first, so args[0] is the
// rightmost one. They stay the caller's to clear, as does the result.
bool InvokeOn(IDispatch* dispatch, DISPID id, WORD flags, VARIANT* args, UINT count, VARIANT* result) {
    if (!dispatch) return false;
    DISPPARAMS params = {args, nullptr, count, 0};
    // A property put must name its value argument with this id, or IDispatch implementations
    // refuse the call.
    DISPID named = DISPID_PROPERTYPUT;
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    EXCEPINFO exception = {};
    UINT argError = 0;
    const HRESULT hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &exception,
                                        &argError);
    // The strings of a raised exception belong to the caller of Invoke and would leak if not freed
    // here.
    if (exception.bstrSource) ::SysFreeString(exception.bstrSource);
    if (exception.bstrDescription) ::SysFreeString(exception.bstrDescription);
    if (exception.bstrHelpFile) ::SysFreeString(exception.bstrHelpFile);
    return SUCCEEDED(hr);
}

// The object's identity: its IUnknown, as COM compares objects.
IUnknown* IdentityOf(IUnknown* object) {
    IUnknown* identity = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_IUnknown, (void**)&identity))) return nullptr;
    identity->Release();  // the object holds it; only the address is compared
    return identity;
}

}  // namespace

bool CControlSite::Invoke(DISPID id, WORD flags, VARIANT* args, UINT count, VARIANT* result) {
    return InvokeOn(m_dispatch, id, flags, args, count, result);
}

bool CControlSite::IsControl(IDispatch* object) const {
    if (!object || !m_object) return false;
    // One object may hand out different pointers for different interfaces, so the two are not
    // compared directly. A null identity matches nothing.
    IUnknown* identity = IdentityOf(object);
    return identity && identity == IdentityOf(m_object);
}

// The value is emptied first, so a refusal leaves no old text. A property that is no string still
// counts as success, with empty text.
bool GetStringPropertyOf(IDispatch* object, DISPID id, CControlText kind, std::string* value) {
    value->clear();
    VARIANT result;
    ::VariantInit(&result);
    if (!InvokeOn(object, id, DISPATCH_PROPERTYGET, nullptr, 0, &result)) return false;
    *value = VariantText(result, kind);
    ::VariantClear(&result);
    return true;
}

bool CControlSite::GetStringProperty(DISPID id, CControlText kind, std::string* value) {
    value->clear();
    VARIANT result;
    ::VariantInit(&result);
    if (!Invoke(id, DISPATCH_PROPERTYGET, nullptr, 0, &result)) return false;
    *value = VariantText(result, kind);
    ::VariantClear(&result);
    return true;
}

STDMETHODIMP CControlSite::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // IUnknown must always give the same pointer for COM's identity test, so one of the several
    // bases is fixed for it.
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        *out = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
        *out = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
        *out = static_cast<IOleInPlaceFrame*>(this);
    else if (riid == IID_IDispatch || (m_eventsIid != IID_NULL && riid == m_eventsIid))
        *out = static_cast<IDispatch*>(this);
    else if (riid == IID_IAdviseSink)
        *out = static_cast<IAdviseSink*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CControlSite::AddRef() { return (ULONG)::InterlockedIncrement(&m_refs); }

STDMETHODIMP_(ULONG) CControlSite::Release() {
    const LONG refs = ::InterlockedDecrement(&m_refs);
    // The count is returned from the local copy because the member is gone after the delete.
    if (refs == 0) delete this;
    return (ULONG)refs;
}

STDMETHODIMP CControlSite::GetMoniker(DWORD, DWORD, IMoniker** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CControlSite::GetContainer(IOleContainer** out) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CControlSite::GetWindow(HWND* wnd) {
    if (!wnd) return E_POINTER;
    *wnd = m_parent;
    return S_OK;
}

STDMETHODIMP CControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos,
                                            LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    // The frame pointer is handed out with a reference that the control releases. A null document
    // window tells it that the frame is also the document window.
    if (frame) {
        *frame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
    }
    if (doc) *doc = nullptr;
    // Position and clip are the same rectangle, the one last given to Open or Move, so nothing
    // inside it is cut off.
    if (pos) *pos = m_rect;
    if (clip) *clip = m_rect;
    if (info) {
        info->fMDIApp = FALSE;
        info->hwndFrame = m_parent;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

STDMETHODIMP CControlSite::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return S_OK;
}

// The overload the control calls for its events, unlike the five-argument one that calls the
// control. It answers S_OK even when nobody listens any more.
STDMETHODIMP CControlSite::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                  UINT*) {
    if (result) ::VariantInit(result);
    // The sink may be released by what the event leads to.
    AddRef();
    if (m_events && params) m_events->OnControlEvent(id, params);
    Release();
    return S_OK;
}

namespace {

// Event arguments often arrive as a reference to another VARIANT. One such level is taken off; the
// result points into the caller's data.
const VARIANT* Target(const VARIANT& value) {
    const VARIANT* v = &value;
    if (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal) v = v->pvarVal;
    return v;
}

// Every character but ASCII as its UTF-8 bytes escaped.
std::string EscapedAddress(const wchar_t* text, int length) {
    // The first call only measures. With an explicit length no terminating null is counted or
    // written.
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string utf8((size_t)bytes, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, &utf8[0], bytes, nullptr, nullptr);
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    // Unsigned, so that the shift gives an index from 0 to 15. U+00E9 is the bytes C3 A9 and
    // becomes "%C3%A9".
    for (unsigned char c : utf8) {
        // A '%' is ASCII and passes unchanged, so escapes already in the address are not escaped
        // twice.
        if (c < 0x80) {
            out += (char)c;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string VariantText(const VARIANT& value, CControlText kind) {
    const VARIANT* v = Target(value);
    BSTR text = nullptr;
    if (v->vt == VT_BSTR)
        text = v->bstrVal;
    else if (v->vt == (VT_BSTR | VT_BYREF) && v->pbstrVal)
        text = *v->pbstrVal;
    if (!text) return std::string();
    // The BSTR's stored length is used, so a null character inside the text does not cut it short.
    const int length = (int)::SysStringLen(text);
    if (length == 0) return std::string();
    BOOL lacking = FALSE;
    // Besides measuring, this call sets lacking when some character has no exact match. In code
    // page 1252 the full-width '@' (U+FF20) sets it: an address then gets "%EF%BC%A0", a shown
    // text '?'.
    const int bytes = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, length, nullptr, 0, nullptr, &lacking);
    if (bytes <= 0) return std::string();
    // One lacking character sends the whole address through UTF-8, so a single result never mixes
    // bytes of two encodings.
    if (lacking && kind == CControlText::Address) return EscapedAddress(text, length);
    std::string out((size_t)bytes, '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, length, &out[0], bytes, nullptr, nullptr);
    return out;
}

IDispatch* VariantDispatch(const VARIANT& value) {
    const VARIANT* v = Target(value);
    if (v->vt == VT_DISPATCH) return v->pdispVal;
    if (v->vt == (VT_DISPATCH | VT_BYREF) && v->ppdispVal) return *v->ppdispVal;
    return nullptr;
}

// Types not listed and null references give 0, which a caller cannot tell from a real 0. A VT_UI4
// above 0x7FFFFFFF turns negative: 0xFFFFFFFF gives -1.
long VariantLong(const VARIANT& value) {
    const VARIANT* v = Target(value);
    switch (v->vt) {
    case VT_I4: return v->lVal;
    case VT_I2: return v->iVal;
    case VT_I4 | VT_BYREF: return v->plVal ? *v->plVal : 0;
    case VT_I2 | VT_BYREF: return v->piVal ? *v->piVal : 0;
    case VT_UI4: return (long)v->ulVal;
    case VT_INT: return v->intVal;
    default: return 0;
    }
}

STDMETHODIMP_(void) CControlSite::OnViewChange(DWORD aspect, LONG) {
    if (m_events) m_events->OnViewChanged(aspect);
}
