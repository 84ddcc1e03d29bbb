namespace bf::game {}
