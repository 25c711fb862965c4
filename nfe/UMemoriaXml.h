// pugixml takes its node pages (about 32 KB each) from the heap for every document and gives them back at its end;
// the C library would return that memory to the system each time and fault it in again for the next note, which cost
// more than the parse. Each thread keeps a few pages it was given back for its next document.
#pragma once

namespace nfe::leitura {

// Puts pugixml's memory through the cache, once, before the first document is parsed. The nfe library is pugixml's
// only user in the program, so the setting is ours to make.
void usaMemoriaXml();

// Frees the pages the calling thread keeps. A thread that read documents calls it before it ends; the main thread
// need not.
void devolveMemoriaXml();

} // namespace nfe::leitura
