-- Makes the session that tests/daw/ardour-gui-typing.sh opens in Ardour's GUI: one track holding
-- the plug-in (VST3), on the JACK server that the script started, so that the GUI finds the same
-- engine when it opens the session. Prints "PONDREL-DAW-SESSION" when the session was saved.
local folder = os.getenv ("PONDREL_DAW_SESSION_DIR")

AudioEngine:set_backend ("JACK", "", "")
local session = create_session (folder, "typing", 48000)
assert (session, "could not create a session")
local track = session:new_audio_track (1, 2, nil, 1, "EQ", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true, false):front ()
local plugin = ARDOUR.LuaAPI.new_plugin (session, "Pondrel TX5148", ARDOUR.PluginType.VST3, "")
if plugin:isnil () then
  print ("the plug-in was not found after the scan")
else
  assert (track:add_processor_by_index (plugin, 0, nil, true) == 0, "could not add the plug-in")
  session:save_state ("", false, false, false, false, false)
  print ("PONDREL-DAW-SESSION")
end
close_session ()
