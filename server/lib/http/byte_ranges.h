#pragma once
// The byte ranges the server serves: one range of a content file. The
// library builds an answer to several ranges in memory, every part a copy,
// so that an 8 KB header of overlapping ranges asks for thousands of copies
// of the body; such a request gets the whole body with 200, as nginx beyond
// its max_ranges and Apache beyond its MaxRanges answer. What the server
// makes anew for each request (boards, pages, the CSV) may differ between
// two requests, so a part of one answer would not fit another: none of it
// is served in parts.

namespace httplib {
struct Request;
}

namespace billora {

// Drops the request's ranges unless it asks for one range of a content
// file (`content_file`: a GET or HEAD the resource route answers).
void KeepServableRanges(httplib::Request& req, bool content_file);

}  // namespace billora
