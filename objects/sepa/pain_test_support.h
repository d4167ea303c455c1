// Test support for pain files: validation against the message schemas
// shipped in objects/sepa/xsd and XPath questions on a parsed file.
#ifndef VEL_OBJECTS_SEPA_PAIN_TEST_SUPPORT_H_
#define VEL_OBJECTS_SEPA_PAIN_TEST_SUPPORT_H_

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <string>
#include <vector>

namespace vel {

// Directory of the schemas (absolute, set by the build).
#ifndef VEL_SEPA_XSD_DIR
#error "VEL_SEPA_XSD_DIR must name objects/sepa/xsd"
#endif

// Collects the messages of a schema validation.
inline void CollectXmlError(void* context, const xmlError* error) {
  auto* messages = static_cast<std::string*>(context);
  if (error != nullptr && error->message != nullptr) *messages += error->message;
}

// Validates `file` against pain.<message>.xsd; returns the empty string
// when it is valid, else the validator's messages.
inline std::string SchemaErrors(const std::string& file, const std::string& message) {
  const std::string xsd = std::string(VEL_SEPA_XSD_DIR) + "/pain." + message + ".xsd";
  std::string messages;
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(xsd.c_str());
  xmlSchemaPtr schema = parser != nullptr ? xmlSchemaParse(parser) : nullptr;
  if (schema == nullptr) {
    if (parser != nullptr) xmlSchemaFreeParserCtxt(parser);
    return "schema " + xsd + " not readable";
  }
  xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
  xmlSchemaSetValidStructuredErrors(
      valid, [](void* c, xmlErrorPtr e) { CollectXmlError(c, e); }, &messages);
  const int result = xmlSchemaValidateFile(valid, file.c_str(), 0);
  xmlSchemaFreeValidCtxt(valid);
  xmlSchemaFree(schema);
  xmlSchemaFreeParserCtxt(parser);
  if (result != 0 && messages.empty()) messages = "invalid (" + std::to_string(result) + ")";
  return messages;
}

// A parsed pain file with the prefix "p" bound to its namespace.
class PainFile {
 public:
  explicit PainFile(const std::string& file) {
    doc_ = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
    if (doc_ == nullptr) return;
    context_ = xmlXPathNewContext(doc_);
    xmlNodePtr root = xmlDocGetRootElement(doc_);
    if (root != nullptr && root->ns != nullptr) {
      xmlXPathRegisterNs(context_, BAD_CAST "p", root->ns->href);
    }
  }
  ~PainFile() {
    if (context_ != nullptr) xmlXPathFreeContext(context_);
    if (doc_ != nullptr) xmlFreeDoc(doc_);
  }
  PainFile(const PainFile&) = delete;
  PainFile& operator=(const PainFile&) = delete;

  bool ok() const { return doc_ != nullptr; }

  // The text contents of the nodes `path` selects, in document order.
  std::vector<std::string> Texts(const std::string& path) const {
    std::vector<std::string> texts;
    if (context_ == nullptr) return texts;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST path.c_str(), context_);
    if (result != nullptr && result->nodesetval != nullptr) {
      for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
        xmlChar* content = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
        texts.emplace_back(content != nullptr ? reinterpret_cast<char*>(content) : "");
        xmlFree(content);
      }
    }
    xmlXPathFreeObject(result);
    return texts;
  }
  // The one text `path` selects, or "<n nodes>" when it selects not one.
  std::string Text(const std::string& path) const {
    const std::vector<std::string> texts = Texts(path);
    return texts.size() == 1 ? texts[0] : "<" + std::to_string(texts.size()) + " nodes>";
  }
  size_t Count(const std::string& path) const { return Texts(path).size(); }

 private:
  xmlDocPtr doc_ = nullptr;
  xmlXPathContextPtr context_ = nullptr;
};

}  // namespace vel

#endif  // VEL_OBJECTS_SEPA_PAIN_TEST_SUPPORT_H_
