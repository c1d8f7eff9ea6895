/*
 * Drives an installed game component through IDispatch by method name and carries its callbacks to
 * a CGameHost. Connecting turns a class id into a component, advises a sink on its connection
 * point and looks up the dispatch ids; closing undoes this. Outgoing calls pack their arguments
 * into VARIANTs and pass through one common routine, which skips whatever the component lacks.
 * Incoming calls arrive at a callback object that asks its owner for the current host at that
 * moment. Text is converted through the ANSI code page, while byte data crosses unconverted, one
 * wide character per byte. Preparing a group needs a connected component first, because the class
 * id stored in the group comes from the connection.
 */
#include "GameAutomation.h"

#include <ocidl.h>
#include <oleauto.h>

#include <cstring>
#include <memory>

#include "CommandRules.h"
#include "GameDialogs.h"
#include "TmyShellAddress.h"
#include "ImageBlob.h"
#include "ZuAttributeSet.h"
#include "ZuNamedAttribute.h"

namespace {

const char kGamesKey[] = "Software\\Talmeny\\ZuGames32";

// The order must match the Method enum, since Connect uses one index for both the name here and
// the slot in m_ids. A name out of place would send a call to the wrong method.
const wchar_t* const kMethodNames[CGameAutomation::MethodCount] = {
    L"StartGame", L"EndGame", L"JoinGroup", L"Send", L"LeaveGroup", L"EnumMembers", L"SendFromService",
    L"GetGameDetails"};

// The first call measures and the second converts. The length is passed explicitly, so zero
// characters inside the text survive and n counts no terminator. Empty text returns early because
// MultiByteToWideChar fails on a length of 0. This suits text, not byte data: under code page 1252
// the byte 0x80 would become U+20AC.
std::wstring Wide(const std::string& text) {
    if (text.empty()) return std::wstring();
    int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), (int)text.size(), nullptr, 0);
    std::wstring out((size_t)n, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), (int)text.size(), &out[0], n);
    return out;
}

// Reverse of Wide, measuring and then converting with the caller's length. Characters that the
// ANSI code page lacks are replaced by its default character, so the trip back is not exact for
// them.
std::string Narrow(const wchar_t* text, size_t length) {
    if (!text || !length) return std::string();
    int n = ::WideCharToMultiByte(CP_ACP, 0, text, (int)length, nullptr, 0, nullptr, nullptr);
    std::string out((size_t)n, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, (int)length, &out[0], n, nullptr, nullptr);
    return out;
}

// The caller owns the result. Empty text gives a BSTR of length zero, not a null one.
BSTR TextBstr(const std::string& text) {
    std::wstring wide = Wide(text);
    return ::SysAllocStringLen(wide.data(), (UINT)wide.size());
}

std::string BstrText(BSTR text) { return text ? Narrow(text, ::SysStringLen(text)) : std::string(); }

// An empty VARIANT of the type; the caller fills the matching member.
VARIANT Typed(VARTYPE type) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = type;
    return v;
}

VARIANT I2(std::int16_t value) {
    VARIANT v = Typed(VT_I2);
    v.iVal = value;
    return v;
}

VARIANT I4(std::int32_t value) {
    VARIANT v = Typed(VT_I4);
    v.lVal = value;
    return v;
}

// The VARIANT owns its new string, and ClearAll frees it after the call.
VARIANT Str(const std::string& text) {
    VARIANT v = Typed(VT_BSTR);
    v.bstrVal = TextBstr(text);
    return v;
}

// Passes a string the component may replace. The VARIANT merely points at slot, so slot must
// outlive the call, and its owner frees whatever string it holds afterwards.
VARIANT StrRef(BSTR* slot) {
    VARIANT v = Typed(VT_BSTR | VT_BYREF);
    v.pbstrVal = slot;
    return v;
}

VARIANT I2Ref(SHORT* slot) {
    VARIANT v = Typed(VT_I2 | VT_BYREF);
    v.piVal = slot;
    return v;
}

// Frees what the argument VARIANTs own. By-reference arguments are left alone because their
// strings belong to the method that declared the slots and still reads them after the call.
void ClearAll(VARIANT* args, int count) {
    for (int i = 0; i < count; ++i)
        if (!(args[i].vt & VT_BYREF)) ::VariantClear(&args[i]);
}

// -- the callbacks ---------------------------------------------------------------------------

// The reference count the objects below share: it starts at 0 and the
// last Release deletes the object.
template <class Interface>
class CCounted : public Interface {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG refs = --m_refs;
        // Nothing may touch the object after this delete, which is why the count was copied to a
        // local first.
        if (refs == 0) delete this;
        return refs;
    }

protected:
    // Protected, so that outside code has to give an object up through Release and cannot delete
    // it or place it on the stack.
    virtual ~CCounted() = default;

private:
    ULONG m_refs = 0;
};

// Answers QueryInterface with the object itself for IUnknown and the
// callback interface.
class CGameCallback final : public CCounted<IZuGameCallback> {
public:
    // The owner is a plain pointer: holding a callback does not keep the CGameAutomation alive.
    explicit CGameCallback(CGameAutomation* owner) : m_owner(owner) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IZuGameCallback) {
            *out = static_cast<IZuGameCallback*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT STDMETHODCALLTYPE LeaveGroup() override {
        if (CGameHost* host = Host()) host->GameLeaveGroup();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Send(LONG targetId, SHORT type, BSTR name, BSTR data) override {
        // The name is text and goes through the code page; the data is bytes and must not, or
        // values from 0x80 up could change.
        if (CGameHost* host = Host()) host->GameSend(targetId, type, BstrText(name), GameBstrToBytes(data));
        return S_OK;
    }
    LONG STDMETHODCALLTYPE SendToMember(LONG memberId, SHORT kind, BSTR text, BSTR data, LONG value) override {
        CGameHost* host = Host();
        return host ? host->GameSendToMember(memberId, kind, BstrText(text), GameBstrToBytes(data), value) : 0;
    }
    HRESULT STDMETHODCALLTYPE EnumMembers(LONG groupId, SHORT flag) override {
        if (CGameHost* host = Host()) host->GameEnumMembers(groupId, flag);
        return S_OK;
    }
    // Both arguments go in and out. The host works on copies, and the component's string and id
    // are replaced only on result 0, so a failed lookup leaves them as they were. Without a host
    // or with a null pointer the answer is 1, the code for a lookup with nothing to go by.
    SHORT STDMETHODCALLTYPE FindMember(BSTR* name, LONG* memberId) override {
        CGameHost* host = Host();
        if (!host || !name || !memberId) return 1;
        std::string key = BstrText(*name);
        std::int32_t id = *memberId;
        const std::uint16_t result = host->GameFindMember(&key, &id);
        if (result == 0) {
            ::SysFreeString(*name);
            *name = TextBstr(key);
            *memberId = id;
        }
        return (SHORT)result;
    }
    HRESULT STDMETHODCALLTYPE GetMemberInfo(LONG memberId, BSTR* name, BSTR* fullName, BSTR* location,
                                            BSTR* email) override {
        std::string texts[4];
        if (CGameHost* host = Host()) host->GameMemberInfo(memberId, texts);
        // A null slot is skipped. In the others the incoming string is freed before it is
        // replaced, so the component must pass in null or a valid BSTR. With no host the texts
        // stay empty and the slots receive empty strings.
        BSTR* slots[4] = {name, fullName, location, email};
        for (int i = 0; i < 4; ++i)
            if (slots[i]) {
                ::SysFreeString(*slots[i]);
                *slots[i] = TextBstr(texts[i]);
            }
        return S_OK;
    }
    BSTR STDMETHODCALLTYPE GetPlaceName() override {
        CGameHost* host = Host();
        // With no host the component still gets an empty string that it must free.
        return TextBstr(host ? host->GamePlaceName() : std::string());
    }
    LONG_PTR STDMETHODCALLTYPE GetMainWindow(LONG_PTR* handle) override {
        CGameHost* host = Host();
        LONG_PTR wnd = host ? (LONG_PTR)host->GameMainWindow() : 0;
        if (handle) *handle = wnd;
        return wnd;
    }
    HRESULT STDMETHODCALLTYPE NotifyParent(LONG code) override {
        if (CGameHost* host = Host()) host->GameNotifyParent(code);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CreateMemberWnd(LONG memberNumber, LONG_PTR parent) override {
        if (CGameHost* host = Host()) host->GameCreateMemberWnd(memberNumber, (HWND)parent);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE MoveMemberWnd(LONG memberNumber, LONG x, LONG y, LONG width, LONG height) override {
        if (CGameHost* host = Host()) host->GameMoveMemberWnd(memberNumber, x, y, width, height);
        return S_OK;
    }

private:
    // Asked anew for each callback, so SetHost takes effect on a component that is already
    // connected. A null host turns the callbacks into no-ops with neutral answers.
    CGameHost* Host() const { return m_owner ? m_owner->GetHost() : nullptr; }
    CGameAutomation* m_owner;
};

// The dispatch interface a component may ask the sink for: it does nothing.
class CInertDispatch final : public CCounted<IDispatch> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        if (out) *out = nullptr;
        return E_NOINTERFACE;
    }
    // S_FALSE is a success code, so a component that tests with SUCCEEDED sees no error from these
    // methods although nothing was done.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return S_FALSE;
    }
};

}  // namespace

// The object handed to the connection point: a new object for each
// interface asked, so the component holds exactly what it asked for.
class CGameCallbackSink final : public CCounted<IUnknown> {
public:
    explicit CGameCallbackSink(CGameAutomation* owner) : m_owner(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        IUnknown* made = nullptr;
        if (iid == IID_IZuGameCallback)
            made = new CGameCallback(m_owner);
        else if (iid == IID_IDispatch)
            made = new CInertDispatch;
        else
            return E_NOINTERFACE;
        // New objects start at count 0, so this is the reference the caller receives and must
        // release.
        made->AddRef();
        *out = made;
        return S_OK;
    }

private:
    CGameAutomation* m_owner;
};

// -- byte data -------------------------------------------------------------------------------

BSTR GameBytesToBstr(const std::string& bytes) {
    BSTR text = ::SysAllocStringLen(nullptr, (UINT)bytes.size());
    if (!text) return nullptr;
    // The cast through unsigned char prevents sign extension: byte 0xFF must become 0x00FF, where
    // a signed char would give 0xFFFF.
    for (size_t i = 0; i < bytes.size(); ++i) text[i] = (OLECHAR)(unsigned char)bytes[i];
    return text;
}

// The length comes from the BSTR itself and not from a terminator, so zero bytes in the data are
// kept. The bytes 41 00 FF sent through GameBytesToBstr come back as the same three bytes. Null
// gives an empty string.
std::string GameBstrToBytes(BSTR text) {
    std::string bytes;
    if (!text) return bytes;
    const UINT n = ::SysStringLen(text);
    bytes.resize(n);
    // A character above 255 cannot come from a byte: its low byte is kept.
    for (UINT i = 0; i < n; ++i) bytes[i] = (char)(unsigned char)(text[i] & 0xFF);
    return bytes;
}

// -- the component ---------------------------------------------------------------------------

CGameAutomation::CGameAutomation() {
    // Every method counts as lacking until Connect has looked it up.
    for (DISPID& id : m_ids) id = DISPID_UNKNOWN;
}

CGameAutomation::~CGameAutomation() { Close(); }

// The class id is checked before Close, so malformed text leaves the present connection running.
// From there on the old game is gone, even if the new component then fails to connect. The members
// for the new connection are set after the callbacks are coupled, so failure paths have just the
// local pointers to release.
BOOL CGameAutomation::Connect(const std::string& classId) {
    CLSID clsid;
    std::wstring wide = Wide(classId);
    if (classId.empty() || FAILED(::CLSIDFromString(const_cast<LPOLESTR>(wide.c_str()), &clsid))) return FALSE;
    m_classId = classId;
    Close();
    IDispatch* dispatch = nullptr;
    if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, (void**)&dispatch)) ||
        !dispatch)
        return FALSE;
    IConnectionPointContainer* container = nullptr;
    IConnectionPoint* point = nullptr;
    DWORD cookie = 0;
    HRESULT hr = dispatch->QueryInterface(IID_IConnectionPointContainer, (void**)&container);
    if (SUCCEEDED(hr) && container) hr = container->FindConnectionPoint(IID_IZuGameCallback, &point);
    if (container) container->Release();
    if (SUCCEEDED(hr) && point) {
        CGameCallbackSink* sink = new CGameCallbackSink(this);
        // Our own reference keeps the sink alive during Advise. If the component kept none, the
        // Release below deletes it.
        sink->AddRef();
        // The component may already call back from inside Advise. Such calls reach the host, but
        // m_dispatch is still null then, so calls into the component are skipped.
        hr = point->Advise(sink, &cookie);
        sink->Release();
    }
    // A success code with a null container also ends here, because point is then still null.
    if (FAILED(hr) || !point) {
        if (point) point->Release();
        dispatch->Release();
        return FALSE;
    }
    m_dispatch = dispatch;
    m_connectionPoint = point;
    m_cookie = cookie;
    // Names are looked up one at a time, so a component lacking one method loses just that one and
    // still counts as connected.
    for (int i = 0; i < MethodCount; ++i) {
        LPOLESTR name = const_cast<LPOLESTR>(kMethodNames[i]);
        if (FAILED(m_dispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &m_ids[i])))
            m_ids[i] = DISPID_UNKNOWN;
    }
    return TRUE;
}

// Unadvise comes while the component is still held, so that it can drop the callback before its
// last reference from here goes. Calling this again does nothing, which lets the destructor and
// Connect use it freely. The class id, the game info and the host stay.
void CGameAutomation::Close() {
    if (m_connectionPoint) {
        m_connectionPoint->Unadvise(m_cookie);
        m_connectionPoint->Release();
        m_connectionPoint = nullptr;
    }
    m_cookie = 0;
    if (m_dispatch) {
        m_dispatch->Release();
        m_dispatch = nullptr;
    }
    for (DISPID& id : m_ids) id = DISPID_UNKNOWN;
}

// Takes over the strings in args on every path, so callers must not free them. A skipped call
// answers S_FALSE, which callers tell from a real one by comparing with S_OK; SUCCEEDED would
// accept both.
HRESULT CGameAutomation::Call(Method method, VARIANT* args, int count, VARIANT* result) {
    if (!m_dispatch || m_ids[method] == DISPID_UNKNOWN) {
        ClearAll(args, count);
        return S_FALSE;
    }
    // IDispatch wants the last argument first. For JoinGroup's six arguments three swaps put
    // memberName at index 0 and groupId at index 5. The copy is shallow: the strings still belong
    // to args and are freed once, through args.
    std::vector<VARIANT> reversed(args, args + count);
    for (int i = 0; i < count / 2; ++i) std::swap(reversed[(size_t)i], reversed[(size_t)(count - 1 - i)]);
    DISPPARAMS params = {count ? reversed.data() : nullptr, nullptr, (UINT)count, 0};
    VARIANT ignored;
    ::VariantInit(&ignored);
    // The component may close the game from inside the call.
    IDispatch* dispatch = m_dispatch;
    // Close, run from inside the call, releases m_dispatch and sets it to null; this extra
    // reference and the local pointer keep the component valid until Invoke returns.
    dispatch->AddRef();
    HRESULT hr = dispatch->Invoke(m_ids[method], IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params,
                                  result ? result : &ignored, nullptr, nullptr);
    dispatch->Release();
    ::VariantClear(&ignored);
    ClearAll(args, count);
    return hr;
}

void CGameAutomation::StartGame(std::int32_t groupId, const std::string& groupName, std::int32_t memberId,
                                const std::string& memberName, std::int32_t capacity, std::int16_t seat,
                                std::int32_t leaderId) {
    // The order is the component's parameter order, and the count given to Call must match the
    // array. The types matter too: the seat goes as a 16-bit value here but as a 32-bit one in
    // JoinGroup.
    VARIANT args[] = {I4(groupId), Str(groupName), I4(memberId), Str(memberName), I4(capacity), I2(seat), I4(leaderId)};
    Call(MStartGame, args, 7);
}

void CGameAutomation::EndGame() { Call(MEndGame, nullptr, 0); }

void CGameAutomation::JoinGroup(std::int32_t groupId, const std::string& groupName, std::int32_t memberId,
                                std::int32_t seat, std::int32_t leaderId, const std::string& memberName) {
    VARIANT args[] = {I4(groupId), Str(groupName), I4(memberId), I4(seat), I4(leaderId), Str(memberName)};
    Call(MJoinGroup, args, 6);
}

void CGameAutomation::Send(std::int32_t senderId, const std::string& senderName, std::int16_t channel,
                           std::int32_t dataType, std::int16_t kind, const std::string& text, std::string* data) {
    // The data goes by reference so the component can change it. The new bytes are copied back on
    // S_OK alone; otherwise *data keeps its value. A null data sends an empty string and drops any
    // change.
    BSTR bytes = GameBytesToBstr(data ? *data : std::string());
    VARIANT args[] = {I4(senderId), Str(senderName), I2(channel), I4(dataType), I2(kind), Str(text), StrRef(&bytes)};
    // The free below applies to whatever string the slot holds now, be it ours or one the
    // component put in its place.
    if (Call(MSend, args, 7) == S_OK && data) *data = GameBstrToBytes(bytes);
    ::SysFreeString(bytes);
}

void CGameAutomation::LeaveGroup(std::int32_t groupId, const std::string& groupName, std::int32_t memberId,
                                 const std::string& memberName) {
    VARIANT args[] = {I4(groupId), Str(groupName), I4(memberId), Str(memberName)};
    Call(MLeaveGroup, args, 4);
}

void CGameAutomation::EnumMembers(std::int32_t groupId, std::int16_t flag, std::int32_t memberId,
                                  const std::string& memberName, std::int16_t seat, std::int32_t index,
                                  std::int32_t count) {
    VARIANT args[] = {I4(groupId), I2(flag), I4(memberId), Str(memberName), I2(seat), I4(index), I4(count)};
    Call(MEnumMembers, args, 7);
}

std::int32_t CGameAutomation::SendFromService(std::int32_t serviceId, std::int16_t code, std::int32_t serviceType,
                                              const std::string& text, std::string* data,
                                              std::int32_t requestNumber) {
    BSTR bytes = GameBytesToBstr(data ? *data : std::string());
    VARIANT args[] = {I4(serviceId), I2(code), I4(serviceType), Str(text), StrRef(&bytes), I4(requestNumber)};
    VARIANT result;
    ::VariantInit(&result);
    std::int32_t answer = 0;
    if (Call(MSendFromService, args, 6, &result) == S_OK) {
        if (data) *data = GameBstrToBytes(bytes);
        VARIANT number;
        ::VariantInit(&number);
        // Components may answer in another type, so the result is converted: a 16-bit 5 or the
        // text "5" both give 5. A result that cannot become a number leaves the answer at 0.
        if (SUCCEEDED(::VariantChangeType(&number, &result, 0, VT_I4))) answer = number.lVal;
        ::VariantClear(&number);
    }
    ::VariantClear(&result);
    ::SysFreeString(bytes);
    return answer;
}

// The values in info travel in as defaults and come back as the component set them. If the call is
// skipped or answers anything but S_OK, info and picture stay untouched. The second text and the
// comment are not part of the exchange.
BOOL CGameAutomation::GetGameDetails(CGameInfo* info, std::string* picture) {
    if (!info) return FALSE;
    BSTR texts[5] = {TextBstr(info->name), TextBstr(info->link), TextBstr(info->seats), TextBstr(info->seatChange),
                     TextBstr(info->seatChoice)};
    SHORT minPlayers = (SHORT)info->minPlayers, maxPlayers = (SHORT)info->maxPlayers;
    BSTR bytes = ::SysAllocStringLen(nullptr, 0);
    // Eight by-reference arguments in the component's order: name, link, seats, seat change, seat
    // choice, fewest players, most players, picture bytes. The link precedes the seats here,
    // unlike in CGameInfo.
    VARIANT args[] = {StrRef(&texts[0]), StrRef(&texts[1]), StrRef(&texts[2]), StrRef(&texts[3]), StrRef(&texts[4]),
                      I2Ref(&minPlayers), I2Ref(&maxPlayers), StrRef(&bytes)};
    const BOOL asked = Call(MGetGameDetails, args, 8) == S_OK;
    if (asked) {
        info->name = BstrText(texts[0]);
        info->link = BstrText(texts[1]);
        info->seats = BstrText(texts[2]);
        info->seatChange = BstrText(texts[3]);
        info->seatChoice = BstrText(texts[4]);
        info->minPlayers = minPlayers;
        info->maxPlayers = maxPlayers;
        if (picture) *picture = GameBstrToBytes(bytes);
    }
    for (BSTR& text : texts) ::SysFreeString(text);
    ::SysFreeString(bytes);
    return asked;
}

// -- installed games -------------------------------------------------------------------------

BOOL CGameAutomation::ReadInstalledGames(std::vector<std::pair<std::string, std::string>>* games) {
    games->clear();
    HKEY key;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, kGamesKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
    char name[256];
    for (DWORD i = 0;; ++i) {
        // RegEnumKeyExA overwrites length with the name's length, so the buffer size has to be set
        // again for every key.
        DWORD length = sizeof name;
        LONG status = ::RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) continue;
        char value[256] = {};
        LONG size = sizeof value - 1;
        // A game whose value cannot be read, or does not fit the buffer, stays in the list with an
        // empty class id, which Connect refuses.
        if (::RegQueryValueA(key, name, value, &size) != ERROR_SUCCESS) value[0] = '\0';
        value[sizeof value - 1] = '\0';
        games->emplace_back(std::string(name, length), value);
    }
    ::RegCloseKey(key);
    return TRUE;
}

BOOL CGameAutomation::IsRegisteredGame(const std::string& classId) {
    CLSID clsid;
    std::wstring wide = Wide(classId);
    if (classId.empty() || FAILED(::CLSIDFromString(const_cast<LPOLESTR>(wide.c_str()), &clsid))) return FALSE;
    std::vector<std::pair<std::string, std::string>> games;
    if (!ReadInstalledGames(&games)) return FALSE;
    // The text must equal the listed one exactly, so the same class id written in another letter
    // case does not count as registered.
    for (const auto& game : games)
        if (game.second == classId) return TRUE;
    return FALSE;
}

// -- starting a game -------------------------------------------------------------------------

BOOL CGameAutomation::ChooseGame(CWnd* parent) {
    CGameListDlg list(parent);
    if (list.DoModal() != IDOK) return FALSE;
    return Connect(list.GetClassId());
}

// The first match in registry order decides: if that component fails to connect, no later entry of
// the same name is tried.
BOOL CGameAutomation::ConnectByName(const std::string& name) {
    std::vector<std::pair<std::string, std::string>> games;
    if (!ReadInstalledGames(&games)) return FALSE;
    for (const auto& game : games)
        if (::lstrcmpiA(game.first.c_str(), name.c_str()) == 0) return Connect(game.second);
    return FALSE;
}

BOOL CGameAutomation::PrepareGameGroup(ZuGroupAttributeSet* body, const std::string& userName, CWnd* parent) {
    if (!body) return FALSE;
    m_info = CGameInfo();
    m_picture.clear();
    // The answer is ignored on purpose of the defaults just set: a component without
    // GetGameDetails is offered as "ZuGame" for 2 to 3 players, with no picture.
    GetGameDetails(&m_info, &m_picture);
    CString suffix;
    suffix.LoadString(528);  // "'s "
    CGameDetailsDlg details(parent, CGameDetailsDlg::Creating);
    // For a user Ann and the default info the proposed name is "Ann's ZuGame".
    details.m_name = userName + (LPCSTR)suffix + m_info.name;
    details.m_capacity = m_info.maxPlayers;
    details.m_minPlayers = m_info.minPlayers;
    details.m_maxPlayers = m_info.maxPlayers;
    details.m_link = m_info.link;
    const INT_PTR answer = details.DoModal();
    if (answer == CGameDetailsDlg::GoToResult) {
        // The user went to the game's page instead: no game starts.
        if (m_host && TmyIsWebAddress(m_info.link)) m_host->GameOpenLink(m_info.link);
        // EndGame must precede Close, which clears the dispatch pointer and ids and would turn the
        // call into a skipped one. Both happen even when the link was not opened.
        EndGame();
        Close();
        return FALSE;
    }
    // Cancel leaves body untouched and the component connected; closing it is up to the caller.
    if (answer != IDOK) return FALSE;
    m_info.comment = details.m_comment;
    body->SetName(details.m_name);
    // The name and capacity the user confirmed go into the group alone. m_info keeps the
    // component's own name and player limits.
    body->SetCapacity((std::uint16_t)details.m_capacity);
    body->StoreAttribute(ZuNamedAttribute(1, m_classId));
    body->StoreAttribute(ZuNamedAttribute(2, m_info.comment));
    // Empty seats leave attribute 3 out altogether, while the link and comment are stored even
    // when empty.
    if (!m_info.seats.empty()) body->StoreAttribute(ZuNamedAttribute(3, m_info.seats));
    body->StoreAttribute(ZuNamedAttribute(4, m_info.link));
    std::unique_ptr<CImageBlob> picture;
    if (!m_picture.empty()) {
        picture.reset(new CImageBlob((std::uint32_t)m_picture.size(), m_picture.data()));
        picture->Decode();
    }
    // The size is read after Decode and before the picture is moved into the body. No picture, or
    // one without a DIB, counts as 0 by 0, so attributes 5 and 6 become "2"; a picture 100 wide
    // and 60 high gives "102" and "62".
    const int width = picture && picture->GetDib() ? picture->GetDib()->GetWidth() : 0;
    const int height = picture && picture->GetDib() ? picture->GetDib()->GetHeight() : 0;
    body->StoreAttribute(ZuNamedAttribute(5, std::to_string(width + 2)));
    body->StoreAttribute(ZuNamedAttribute(6, std::to_string(height + 2)));
    body->StoreAttribute(ZuNamedAttribute(7, m_info.seatChange));
    body->StoreAttribute(ZuNamedAttribute(8, m_info.seatChoice));
    body->StoreAttribute(ZuNamedAttribute(10, "N"));
    if (picture) body->SetSharedData(std::move(picture));
    m_picture.clear();
    return TRUE;
}
