/*
 * Checks how pages are parsed into forms and text: ParseHtmlDocument takes the page bytes, the
 * page URL and the Content-Type, and returns an HtmlDocument. Tests compare its base URL, its
 * forms with their controls, its rendered body_text and its refusal reason against expected
 * values. FormDataSet turns a parsed form into the name/value entries that a submit would send.
 * DetectPageEncoding is tested on its own. The limit tests feed hostile pages that must be
 * refused, and ordinary large pages that must still be read, while watching the peak memory of the
 * process.
 */
#include "engine/online/html_document.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <string_view>

#include "engine/online/form_submission.h"
#include "engine/online/html_page_limits.h"

namespace billora {
namespace {

TEST(HtmlDocument, FormsInOrderWithTheirControls) {
  HtmlDocument document =
      ParseHtmlDocument(R"(<!doctype html>
<html><head><base href="/sub/dir/"></head><body>
<form id="first" method="POST" action="send.php" enctype="multipart/form-data">
  <input name="email" value="a@b">
  <input type="hidden" name="token" value="t1">
  <textarea name="message">
line one
line two</textarea>
  <select name="kind"><option>alpha</option><option value="b" selected>Beta</option></select>
  <button name="go" value="1">Go</button>
</form>
<input name="outside" form="first" value="o">
<form action="?x=1"><input name="q"></form>
</body></html>)",
                        "http://h:1/page.html", "text/html");
  EXPECT_EQ(document.base_url, "http://h:1/sub/dir/");
  ASSERT_EQ(document.forms.size(), 2u);
  HtmlForm& form = document.forms[0];
  // The method attribute is stored lowercased, so "POST" reads back as "post".
  EXPECT_EQ(form.method, "post");
  EXPECT_EQ(form.action, "send.php");
  EXPECT_EQ(form.enctype, "multipart/form-data");
  // Six controls: email, token, message, kind and go from inside the form, plus the input after it
  // that joins through form="first". The second form's input is not counted here.
  ASSERT_EQ(form.controls.size(), 6u);
  EXPECT_EQ(form.Element("email")->tag, "INPUT");
  // An input with no type attribute reads back with type "text".
  EXPECT_EQ(form.Element("email")->type, "text");
  EXPECT_EQ(form.Element("message")->tag, "TEXTAREA");
  // The newline right after the opening textarea tag is not part of the value, and inner line ends
  // stay "\n" in the parsed value.
  EXPECT_EQ(form.Element("message")->value, "line one\nline two");
  EXPECT_EQ(form.Element("kind")->tag, "SELECT");
  EXPECT_EQ(form.Element("go")->tag, "BUTTON");
  EXPECT_EQ(form.Element("outside")->value, "o");
  EXPECT_EQ(form.Element("nothing"), nullptr);
  // The data set shows several rules at once. The button gives no entry, the select gives the
  // value of its selected option ("b", not its label), and the textarea's "\n" becomes "\r\n". The
  // control joined by form= comes last.
  EXPECT_EQ(FormDataSet(form),
            (std::vector<FormEntry>{{"email", "a@b"},
                                    {"token", "t1"},
                                    {"message", "line one\r\nline two"},
                                    {"kind", "b"},
                                    {"outside", "o"}}));
}

// Each case is a snippet of controls together with the only entries FormDataSet may produce for
// it; an empty list means that no control in the snippet is successful.
TEST(HtmlDocument, SuccessfulControls) {
  struct Case {
    const char* html;
    std::vector<FormEntry> entries;
  };
  // Cases in order: disabled or nameless inputs give nothing. Only a checked checkbox counts, as
  // "on" when it has no value. Only the checked radio counts. Submit, file and image inputs give
  // nothing. A select with no selected option falls back to its first option that is not disabled.
  // A multiple select gives one entry per selected option, or none. Password and email inputs act
  // like text.
  const Case cases[] = {
      {R"(<input name="a" disabled value="x"><input value="no name">)", {}},
      {R"(<input type="checkbox" name="c"><input type="checkbox" name="d" checked>)",
       {{"d", "on"}}},
      {R"(<input type="radio" name="r" value="1"><input type="radio" name="r" value="2" checked>)",
       {{"r", "2"}}},
      {R"(<input type="submit" name="s" value="x"><input type="file" name="f"><input type="image" name="i">)",
       {}},
      {R"(<select name="s"><option>one</option><option> two  words </option></select>)",
       {{"s", "one"}}},
      {R"(<select name="s"><option disabled>one</option><option>two</option></select>)",
       {{"s", "two"}}},
      {R"(<select name="m" multiple><option selected>a</option><option>b</option><option selected>c</option></select>)",
       {{"m", "a"}, {"m", "c"}}},
      {R"(<select name="m" multiple><option>a</option></select>)", {}},
      {R"(<input type="password" name="p" value="pw"><input type="email" name="e" value="x@y">)",
       {{"p", "pw"}, {"e", "x@y"}}},
  };
  for (const Case& c : cases) {
    // Each snippet is wrapped in a bare form, so every control belongs to it. The empty content
    // type leaves the encoding to detection.
    HtmlDocument document = ParseHtmlDocument(
        std::string("<form>") + c.html + "</form>", "http://h/", "");
    ASSERT_EQ(document.forms.size(), 1u) << c.html;
    EXPECT_EQ(FormDataSet(document.forms[0]), c.entries) << c.html;
  }
}

TEST(HtmlDocument, InnerTextAsThePageShowsIt) {
  struct Case {
    const char* body;
    const char* text;
  };
  // Expected text follows the rendered page. Runs of whitespace collapse, and paragraphs are set
  // apart by a blank line while divs and br give single breaks. Script, style and hidden elements
  // vanish. Table cells are joined by tabs and rows by newlines, and pre keeps its spacing. Form
  // controls add no text.
  const Case cases[] = {
      {"  Hello\n   <b>big</b>   world  ", "Hello big world"},
      {"<p>One</p><p>Two</p>", "One\n\nTwo"},
      {"<div>A</div><div>B</div>C", "A\nB\nC"},
      {"line<br>next<br><br>after", "line\nnext\n\nafter"},
      {"<script>var x = 'no';</script>shown<style>p{}</style>", "shown"},
      {"<div hidden>secret</div><span style='display: none'>gone</span>kept",
       "kept"},
      {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
       "a\tb\nc"},
      {"<pre>  two  spaces\nkept</pre>", "  two  spaces\nkept"},
      {"before<form><input value='v'><textarea>t</textarea>"
       "<select><option>o</option></select></form>after",
       "before\nafter"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const HtmlDocument document = ParseHtmlDocument(
        std::string("<html><body>") + c.body + "</body></html>", "http://h/",
        "text/html; charset=utf-8");
    EXPECT_EQ(document.body_text, c.text) << c.body;
  }
}

// A charset in the Content-Type header wins over a meta tag. Without one, a meta charset or an
// http-equiv Content-Type meta is read, with the charset name compared without regard to case.
// With nothing declared the page is read as UTF-8.
TEST(HtmlDocument, EncodingFromTheHeaderOrTheMetaTag) {
  struct Case {
    const char* content_type;
    std::string bytes;
    PageEncoding encoding;
  };
  const Case cases[] = {
      {"text/html; charset=windows-1250", "<p>x</p>", PageEncoding::kCp1250},
      {"text/html; charset=UTF-8", "<meta charset=windows-1250>",
       PageEncoding::kUtf8},
      {"text/html", "<meta charset=\"Windows-1250\">", PageEncoding::kCp1250},
      {"",
       "<meta http-equiv=\"Content-Type\" "
       "content=\"text/html; charset=cp1250\">",
       PageEncoding::kCp1250},
      {"", "<p>nothing declared</p>", PageEncoding::kUtf8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectPageEncoding(c.bytes, c.content_type), c.encoding)
        << c.bytes;
  }
  // A CP1250 page reads as the same text as its UTF-8 twin.
  const HtmlDocument page =
      ParseHtmlDocument("<body>\xC1rv\xEDzt\xFBr\xF5</body>", "http://h/",
                        "text/html; charset=windows-1250");
  EXPECT_EQ(page.body_text, "Árvíztűrő");
}

// On Linux ru_maxrss is the peak resident size in KiB. It only grows, so a difference between two
// readings measures how far the peak rose.
long MaxRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Reserves the full length first so the large fillers below are built with a single allocation.
std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// A page with the upload form and the confirmation text, then `filler`.
std::string PageWith(const std::string& filler) {
  // Every test page carries the confirmation marker paragraph and one form with two controls ahead
  // of the filler. Accepted pages must keep both, and refused pages must lose both.
  return "<html><body><p>BILLORA-FELTOLTES-RENDBEN</p>"
         "<form action=\"/feltoltes\" method=\"post\">"
         "<input name=\"email\"><textarea name=\"message\"></textarea>"
         "</form>" +
         filler + "</body></html>";
}

TEST(HtmlPageLimits, HostilePagesAreRefusedWithoutTheParsersMemory) {
  struct Case {
    const char* what;
    std::string page;
    const char* refusal;  // part of the reason
  };
  // Builds 3000 b elements, each left open inside a div that closes at once. Per the case comment
  // below, the parser re-opens them at the text that follows.
  std::string numbered_bold;
  for (int i = 0; i < 3000; ++i) {
    numbered_bold += "<div><b id=" + std::to_string(i) + "></div>";
  }
  // Each case pairs a hostile page with a fragment of the expected refusal. Most hide 20,000
  // levels of nesting behind a construct that might let a scan lose track of depth, such as stray
  // end tags, quotes, comments, script look-alikes, or end tags that do not close blocks.
  const Case cases[] = {
      {"20,000 nested div", PageWith(Repeat("<div>", 20000)), "too deeply"},
      {"2 MiB of text", PageWith(std::string(2 * 1024 * 1024, 'a')),
       "too large"},
      {"nested div behind stray end tags",
       PageWith(Repeat("<div></span>", 20000)), "too deeply"},
      {"nested div after an attribute with a quote in its name",
       PageWith("<div x'>" + Repeat("<div>", 20000)), "too deeply"},
      {"nested div after an abrupt comment",
       PageWith("<!-->" + Repeat("<div>", 20000)), "too deeply"},
      {"nested div after a declaration holding a quote",
       PageWith("<!x <a title=\">" + Repeat("<div>", 20000) + "\">"),
       "too deeply"},
      {"nested div after a script ended by a look-alike",
       PageWith("<script></scriptx><a title=\"</script>" +
                Repeat("<div>", 20000) + "\">"),
       "too deeply"},
      // End tags that the parser does not let close the blocks inside them.
      {"nested div inside forms that close only themselves",
       PageWith(Repeat("<form>" + Repeat("<div>", 255) + "</form>", 800)),
       "too deeply"},
      {"nested div behind end tags a block bars",
       PageWith(Repeat("<span><div></span>", 20000)), "too deeply"},
      {"nested div behind a repeated body end tag",
       PageWith(Repeat("<div></body>", 20000)), "too deeply"},
      {"nested div behind formatting end tags",
       PageWith(Repeat("<a><div></a>", 20000)), "too deeply"},
      // Formatting elements re-opened at each text: 65 KB that the parser
      // would grow to 1.7 GB; only the parse budget stops them.
      {"re-opened formatting elements", PageWith(numbered_bold + "x"),
       "too complex"},
  };
  // The peak is read before the loop so that only growth caused by parsing the cases is measured.
  const long rss_before = MaxRssKiB();
  for (const Case& c : cases) {
    const HtmlDocument document =
        ParseHtmlDocument(c.page, "http://h/feltoltes", "text/html");
    // A refused page yields a reason with no partial result: no forms and empty text.
    EXPECT_NE(document.refusal.find(c.refusal), std::string::npos)
        << c.what << ": " << document.refusal;
    EXPECT_TRUE(document.forms.empty()) << c.what;
    EXPECT_EQ(document.body_text, "") << c.what;
  }
  // The strings of the cases take about 3 MiB at a time.
  EXPECT_LT(MaxRssKiB() - rss_before, 200 * 1024);
}

TEST(HtmlPageLimits, OrdinaryPagesWithinTheLimitsAreRead) {
  struct Case {
    const char* what;
    std::string filler;
  };
  // Rows are added until the table reaches 1,000,000 bytes. The size check in the loop confirms
  // that the finished page still fits under kMaxHtmlPageBytes.
  std::string table = "<table>";
  while (table.size() < 1000 * 1000) {
    table += "<tr><td>12</td><td><b>Kiss Anna</b></td><td>345</td></tr>";
  }
  table += "</table>";
  // These stay within the limits: 200 levels of nesting, siblings that close again, paragraphs and
  // list items closed implicitly, and tags inside a script or a comment that are not elements at
  // all.
  const Case cases[] = {
      {"just under 1 MiB of table rows", table},
      {"200 nested div", Repeat("<div>", 200) + "x" + Repeat("</div>", 200)},
      {"many siblings opened and closed",
       Repeat("<div><span>x</span></div>", 5000)},
      {"unclosed paragraphs and list items", Repeat("<p>a<li>b", 5000)},
      {"tags inside a script and a comment",
       "<script>var s = \"" + Repeat("<div>", 5000) + "\";</script><!-- " +
           Repeat("<div>", 5000) + " -->"},
  };
  for (const Case& c : cases) {
    const std::string page = PageWith(c.filler);
    ASSERT_LE(page.size(), kMaxHtmlPageBytes) << c.what;
    const HtmlDocument document =
        ParseHtmlDocument(page, "http://h/feltoltes", "text/html");
    EXPECT_EQ(document.refusal, "") << c.what;
    ASSERT_EQ(document.forms.size(), 1u) << c.what;
    EXPECT_EQ(document.forms[0].controls.size(), 2u) << c.what;
    // rfind with position 0 returns 0 only when body_text begins with the marker, so text from the
    // filler must not come before it.
    EXPECT_EQ(document.body_text.rfind("BILLORA-FELTOLTES-RENDBEN", 0), 0u)
        << c.what;
  }
}

}  // namespace
}  // namespace billora
