#ifndef ZUCHAT_INSTALLED_HOST_H
#define ZUCHAT_INSTALLED_HOST_H

// A host object of the program, installed through its folder's setter when
// the program (or an in-process test of its sources) starts, so the
// subsystem finds it from its first use on, and taken out at the end
// unless another took its place meanwhile.
template <class Interface, class Host, void (*Set)(Interface*), Interface* (*Get)()>
struct CInstalledHost {
    CInstalledHost() { Set(&host); }
    ~CInstalledHost() {
        if (Get() == &host) Set(nullptr);
    }
    Host host;
};

#endif
