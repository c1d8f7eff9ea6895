#ifndef AFX_POST_GATE_H
#define AFX_POST_GATE_H

// The posting half of work a window keeps for its own turn: whatever
// comes, one posted message at a time is on its way to carry it. The
// window keeps the work as it needs (in order, merged by kind); the gate
// says when to post. Opened when the work is kept: true when the caller is
// to post now; Posted tells how the post went (a failed one leaves the
// next Open to post again); Delivered, when the message arrives, lets what
// comes from then on post anew.
class CAfxPostGate {
public:
    bool Open() {
        if (posted_) return false;
        posted_ = true;
        return true;
    }
    void Posted(bool ok) { posted_ = ok; }
    void Delivered() { posted_ = false; }
    bool IsPosted() const { return posted_; }

private:
    bool posted_ = false;
};

#endif
