-- Drives Ardour headless through its Lua session tool: a track holding the plug-in on the dummy
-- backend's sine input, parameters set through Ardour, the gain read from the track's meter, and
-- the session saved, closed and opened again with the plug-in's state intact. Prints
-- "PONDREL-DAW-PASS" as its last line when everything held (the tool's exit status does not
-- reflect script errors).

local folder = os.getenv ("PONDREL_DAW_SESSION_DIR")
local name = "pondrel-roundtrip"
local levelIndex, typeIndex, band7Index = 9, 1, 8
local failures = 0

local function check (condition, what)
  if condition then
    print ("ok:   " .. what)
  else
    print ("FAIL: " .. what)
    failures = failures + 1
  end
end

-- The loudest reading of the track's meter over about a second, in dBFS.
local function meterPeak (track)
  ARDOUR.LuaAPI.usleep (400000) -- ramps (about 45 ms) and the meter's fall settle
  local loudest = -200
  for _ = 1, 10 do
    ARDOUR.LuaAPI.usleep (100000)
    local value = track:peak_meter ():meter_level (0, ARDOUR.MeterType.MeterPeak)
    if value > loudest then loudest = value end
  end
  return loudest
end

local function findTrack (session)
  for route in session:get_routes ():iter () do
    if route:name () == "EQ" then return route:to_track () end
  end
  return nil
end

local function useSineInput ()
  local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
  backend:set_device_name ("Sine Wave")
end

-- 1. A new session: the plug-in on a track, parameters set through Ardour, gain measured.
useSineInput ()
local session = create_session (folder, name, 48000)
assert (session, "could not create a session")
local track = session:new_audio_track (1, 2, nil, 1, "EQ", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true, false):front ()
local plugin = ARDOUR.LuaAPI.new_plugin (session, "Pondrel TX5148", ARDOUR.PluginType.VST3, "")
check (not plugin:isnil (), "the plug-in was found after the scan")
if plugin:isnil () then
  close_session ()
  print ("PONDREL-DAW-FAIL")
  return
end
check (track:add_processor_by_index (plugin, 0, nil, true) == 0, "the plug-in was added to the track")
track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

local plug = plugin:to_insert ():plugin (0)
check (plug:parameter_label (levelIndex) == "level", "parameter " .. levelIndex .. " is \"level\"")
check (plug:parameter_label (typeIndex) == "equalizerType", "parameter " .. typeIndex .. " is \"equalizerType\"")

local unity = meterPeak (track)
print (string.format ("meter at \"level\" 0.5: %.2f dBFS", unity))
check (unity > -60, "the sine reaches the meter")

ARDOUR.LuaAPI.set_processor_param (plugin, levelIndex, 1.0)
ARDOUR.LuaAPI.set_processor_param (plugin, typeIndex, 1.0)
ARDOUR.LuaAPI.set_processor_param (plugin, band7Index, 0.5)
local boosted = meterPeak (track)
print (string.format ("meter at \"level\" 1.0: %.2f dBFS, gain %.2f dB", boosted, boosted - unity))
check (math.abs (boosted - unity - 15.0) < 0.3, "\"level\" at 1.0 gives +15 dB")

session:save_state ("", false, false, false, false, false)
close_session ()

-- 2. The same session opened again: the plug-in's values and its gain are back.
useSineInput ()
session = load_session (folder, name)
assert (session, "could not open the saved session")
track = findTrack (session)
check (track ~= nil, "the track is back")
plugin = track:nth_plugin (0)
check (not plugin:isnil (), "the plug-in is back on the track")
if plugin:isnil () then
  close_session ()
  print ("PONDREL-DAW-FAIL")
  return
end

local level = ARDOUR.LuaAPI.get_processor_param (plugin, levelIndex, true)
local type = ARDOUR.LuaAPI.get_processor_param (plugin, typeIndex, true)
check (math.abs (level - 1.0) < 1e-4, string.format ("\"level\" restored (%.5f)", level))
check (math.abs (type - 1.0) < 1e-4, string.format ("\"equalizerType\" restored (%.5f)", type))
track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
local reopened = meterPeak (track)
print (string.format ("meter after reopening: %.2f dBFS, gain %.2f dB", reopened, reopened - unity))
check (math.abs (reopened - unity - 15.0) < 0.3, "the gain is +15 dB after reopening")
close_session ()

if failures == 0 then print ("PONDREL-DAW-PASS") else print ("PONDREL-DAW-FAIL " .. failures) end
