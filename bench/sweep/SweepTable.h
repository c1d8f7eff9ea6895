#ifndef ZU_SWEEP_TABLE_H
#define ZU_SWEEP_TABLE_H

// The rows of the cost sweep: for every message type and request code a
// peer can send either program, the worst shapes its reader allows, each
// built at a size given as a count of units (attributes, members, sessions,
// bytes of a string), and a friendly input of the same byte size.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sweep {

using Frame = std::vector<std::uint8_t>;
using Frames = std::vector<Frame>;

// A program state the frames are fed to: made before the count starts; its
// feeding and its end (the link closed, the lists freed) are counted.
class Fixture {
public:
    virtual ~Fixture() {}
    virtual void Feed(const Frame& frame) = 0;
    // How the reader took the input: "read", or the refusal that ended it.
    // A row whose hostile input is refused early measures little; the
    // table shows it.
    virtual std::string Outcome() const = 0;
};

// Where a row's frames go, as the socket path would deliver them.
struct Reader {
    const char* name;  // "link", "request", "tracker service", ...
    std::function<std::unique_ptr<Fixture>()> make;
    // The friendly input of that reader at about this many bytes.
    std::function<Frames(std::size_t bytes)> friendly;
};

struct Row {
    const Reader* reader;
    // The key the reader switches on: message type, request code, service
    // message type (a letter for the buddy list) or member-data type.
    std::string key;
    std::string shape;
    // The frames at a size of n units, and the most units the frame's or
    // the field's limit lets one input hold.
    std::function<Frames(unsigned n)> hostile;
    unsigned maxUnits;
    // What the reader must make of the hostile input: "read", or the
    // refusal the protocol gives such input ("refused 7/21"). A row whose
    // input ends otherwise fails: a refusal nobody expected measures little.
    std::string outcome = "read";
    // A friendly input of the same kind (the same message, the same number
    // of units, a shape nobody would call hostile), for rows that have one:
    // the hostile input may cost at most kRatioLimit times as much at the
    // same size. Rows without one are set beside the reader's friendly
    // input, whose ratio is shown.
    std::function<Frames(unsigned n)> friendly = nullptr;
};

// How much more a row's hostile input may cost than its friendly one of the
// same kind and size.
const double kRatioLimit = 3.0;

// The rows of one program's readers and the keys those readers switch on;
// each sweep executable links one set (the tracker's library is a build of
// its own, so the two are not linked together).
std::vector<Row> SweptRows();
std::vector<std::string> SweptReaderKeys(const std::string& sourceRoot, std::string* error);

// The keys the readers' own switches name, read from their sources, by
// the same key spelling the rows use.
std::vector<std::string> LinkReaderKeys(const std::string& sourceRoot, std::string* error);
std::vector<std::string> TrackerReaderKeys(const std::string& sourceRoot, std::string* error);

std::size_t TotalBytes(const Frames& frames);

// A name of one to three letters for unit i, so distinct units stay small.
inline std::string ShortName(unsigned i) {
    std::string s;
    do {
        s += char('a' + i % 26);
        i /= 26;
    } while (i);
    return s;
}

}  // namespace sweep

#endif
