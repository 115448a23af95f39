#include "game/services/Feedback.h"

std::string MyEscapeURL(std::string_view url) {
  // Escaped as a form would (a space as "+", a "+" as "%2B"), then every "+" made "%20": the mail
  // programs that read "+" literally then see spaces.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~';
    if (unreserved) {
      escaped.push_back(c);
    } else if (byte == ' ') {
      escaped.push_back('+');
    } else {
      escaped.push_back('%');
      escaped.push_back(kHex[byte >> 4]);
      escaped.push_back(kHex[byte & 0x0F]);
    }
  }
  std::string out;
  for (char c : escaped) {
    if (c == '+') {
      out += "%20";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

namespace feedback {

std::string MailLink(std::string_view address, std::string_view version) {
  std::string subject(kSubjectPrefix);
  subject += version;
  std::string link = "mailto:";
  link += address;
  link += "?subject=";
  link += MyEscapeURL(subject);
  link += "&body=";
  link += MyEscapeURL(kBody);
  return link;
}

}  // namespace feedback
