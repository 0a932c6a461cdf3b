// The game library is assembled from every game folder's sources; this file anchors it.
namespace skarvel {}
