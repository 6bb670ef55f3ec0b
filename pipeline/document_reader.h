#pragma once

#include <string>
#include <string_view>

// Where a reader hands the text a person sees in a file, piece by piece in reading order:
// UTF-8, or the raw bytes of a file that is read as bytes. Between two parts (pages,
// paragraphs, cells, members of an archive, parts of a mail) a reader puts a line break,
// so that no address runs from one part into the next.
class text_sink {
public:
    virtual ~text_sink() = default;
    // Takes the next piece; false when the reading is to end now (Stop, or the program ending).
    // An empty piece holds no text: a reader that works long without any (a PDF page that
    // takes its time) sends one now and then, so that the run can answer the window.
    virtual bool text(std::string_view piece) = 0;
    // The text that follows is a member's: a file inside an archive, an attachment of a mail,
    // a message of a mail store. path names it inside the file read, the members of nested
    // containers joined by "!" ("inner.zip!notes.txt"); "" when the container's own text
    // follows again. A run keeps it as the first source of the addresses the member holds.
    virtual void member(std::string_view path) { static_cast<void>(path); }
};

// Reads a file as the text inside it, its kind recognised by its content; a file of no
// kind it knows is read as its bytes.
class document_reader {
public:
    virtual ~document_reader() = default;
    enum class outcome {
        read,       // the file was read, as far as it could be (a damaged part is skipped)
        unreadable, // the file could not be opened; nothing was given to the sink
        stopped,    // the sink asked to end
        // A part of the file was lost to a reader that crashed, or ran out of time or
        // memory (a PDF's); what was read of it reached the sink, and the file is named as
        // one that could not be read.
        failed,
    };
    // Reads the file at path (raw path bytes) into sink.
    virtual outcome read(const std::string& path, text_sink& sink) = 0;
};
