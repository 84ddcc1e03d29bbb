// The game's scenes as a level designer sets them up.
namespace bf::content {}
