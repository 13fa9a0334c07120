# The standard light of the viewer tools' scratch scene: a transform node
# "stdlight" in the entry /usr/scene/default, turned by the scene control
# window and the ambience bubbles, with its directional light "l".
set stdlight_cwd [psel]
sel /usr/scene/default
new ztransformnode stdlight
	sel stdlight
	new zlightnode l
		sel l
		.setlocalbox 0.000000 0.000000 0.000000 100000.000000 100000.000000 100000.000000
		.settype "Directional"
		.setfloat "LightRange" 100000.000000
		.setvector "LightDiffuse" 1.000000 1.000000 1.000000 1.000000
		.setvector "LightSpecular" 1.000000 1.000000 1.000000 1.000000
		.setvector "LightAmbient" 0.200000 0.200000 0.200000 0.200000
		.setvector "LightBackColor" 0.500000 0.500000 0.500000 0.500000
		.setfloat "LightBackFactor" 0.300000
		.setfloat "LightShadowIntensity" 0.500000
		.setcastshadows false
	sel ..
sel $stdlight_cwd
unset stdlight_cwd
